/*
 * Finds a convex shape's farthest point, axis-aligned box and enclosing radius, each by a switch
 * on its kind. The farthest point is a sum: the centre relative to the origin, a step along each
 * box axis or the single axis, and for round shapes a push of up to one radius. That sum is done
 * in double, while the box and radius stay in float.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace eng {
namespace {

// Rescales dir, which need not be unit length: (0, 3, 4) with length 10 becomes (0, 6, 8). A zero
// dir gives a zero offset instead of a division by zero.
glm::dvec3 along(const glm::dvec3& dir, double length) {
  const double len2 = glm::dot(dir, dir);
  if (len2 <= 0.0) return glm::dvec3(0.0);
  return dir * (length / std::sqrt(len2));
}

}  // namespace

glm::dvec3 support(const ConvexShape& s, const glm::dvec3& dir, const glm::dvec3& origin) {
  const glm::dvec3 c = glm::dvec3(s.center) - origin;
  switch (s.kind) {
    case ShapeKind::Sphere: return c + along(dir, s.radius);
    case ShapeKind::Box: {
      glm::dvec3 p = c;
      for (int i = 0; i < 3; ++i) {
        const glm::dvec3 a(s.basis[i]);
        p += a * (glm::dot(dir, a) >= 0.0 ? double(s.halfSize[i]) : -double(s.halfSize[i]));
      }
      return p;
    }
    case ShapeKind::Capsule: {
      const glm::dvec3 u(s.axis);
      const double h = glm::dot(dir, u) >= 0.0 ? s.halfHeight : -s.halfHeight;
      return c + u * h + along(dir, s.radius);
    }
    case ShapeKind::Cylinder: {
      const glm::dvec3 u = glm::normalize(glm::dvec3(s.axis));
      const double du = glm::dot(dir, u);
      const double h = du >= 0.0 ? s.halfHeight : -s.halfHeight;
      // Along the axis any point of the end disc will do; its centre avoids normalising noise.
      const glm::dvec3 across = dir - u * du;
      // The limit scales with dir, so the length of dir does not matter; a zero dir also ends
      // here.
      if (glm::dot(across, across) <= 1e-20 * glm::dot(dir, dir)) return c + u * h;
      return c + u * h + along(across, s.radius);
    }
  }
  return c;
}

Aabb bounds(const ConvexShape& s) {
  glm::vec3 extent(0.f);
  switch (s.kind) {
    case ShapeKind::Sphere: extent = glm::vec3(s.radius); break;
    case ShapeKind::Box:
      // Half sizes 1 and 1 turned 45 degrees in a plane reach 0.707 + 0.707 = 1.414 along its
      // world axes.
      for (int i = 0; i < 3; ++i) extent += glm::abs(s.basis[i]) * s.halfSize[i];
      break;
    case ShapeKind::Capsule: extent = glm::abs(s.axis) * s.halfHeight + glm::vec3(s.radius); break;
    case ShapeKind::Cylinder:
      // A disc of radius r with unit normal u reaches r * sqrt(1 - u_i^2) along axis i.
      for (int i = 0; i < 3; ++i)
        extent[i] =
            std::abs(s.axis[i]) * s.halfHeight + s.radius * std::sqrt(std::max(0.f, 1.f - s.axis[i] * s.axis[i]));
      break;
  }
  return Aabb{s.center - extent, s.center + extent};
}

float boundingRadius(const ConvexShape& s) {
  switch (s.kind) {
    case ShapeKind::Sphere: return s.radius;
    case ShapeKind::Box: return glm::length(s.halfSize);
    case ShapeKind::Capsule: return s.halfHeight + s.radius;
    case ShapeKind::Cylinder: return std::sqrt(s.halfHeight * s.halfHeight + s.radius * s.radius);
  }
  return 0.f;
}

}  // namespace eng
