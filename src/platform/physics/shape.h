#pragma once
// World-space convex volumes the narrow phase works on, their support mapping and bounds.
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Aabb {
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};

  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

enum class ShapeKind : uint8_t { Sphere, Box, Capsule, Cylinder };

struct ConvexShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.f};
  glm::mat3 basis{1.f};           // box: its world axes (unit columns)
  glm::vec3 halfSize{0.f};        // box: half extents along basis
  glm::vec3 axis{0.f, 1.f, 0.f};  // capsule and cylinder: unit world axis
  float halfHeight = 0.f;         // capsule: half its core segment; cylinder: half its height
  float radius = 0.f;             // sphere, capsule, cylinder
};

// The point of `shape` farthest along `dir`, relative to `origin`. Double precision keeps the
// overlap test exact enough far from the world origin.
glm::dvec3 support(const ConvexShape& shape, const glm::dvec3& dir, const glm::dvec3& origin);

Aabb bounds(const ConvexShape& shape);

// Radius of a sphere about the centre that holds the whole shape.
float boundingRadius(const ConvexShape& shape);

}  // namespace eng
