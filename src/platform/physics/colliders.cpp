/*
 * Turns each collider's local settings into a world-space ConvexShape: the centre goes through the
 * full transform, the rotation turns the axes, and lossy scale stretches the sizes, with absolute
 * values so that mirrored objects keep non-negative extents.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"

namespace eng {

void SphereCollider::buildShape(const Transform& t, ConvexShape& out) const {
  const glm::vec3 s = glm::abs(t.lossyScale());
  out.kind = ShapeKind::Sphere;
  out.center = t.transformPoint(center());
  out.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
}

void BoxCollider::buildShape(const Transform& t, ConvexShape& out) const {
  out.kind = ShapeKind::Box;
  out.center = t.transformPoint(center());
  out.basis = glm::mat3_cast(t.rotation());
  out.halfSize = 0.5f * glm::abs(size_ * t.lossyScale());
}

void CapsuleCollider::buildShape(const Transform& t, ConvexShape& out) const {
  const glm::vec3 s = glm::abs(t.lossyScale());
  const int k = static_cast<int>(direction_);
  glm::vec3 local(0.f);
  local[k] = 1.f;
  // The modulo picks the two axes across the capsule: for Y, k = 1 gives indices 2 and 0.
  const float radius = std::abs(radius_) * std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
  const float height = std::abs(height_) * s[k];
  out.kind = ShapeKind::Capsule;
  out.center = t.transformPoint(center());
  out.axis = glm::normalize(t.rotation() * local);
  out.radius = radius;
  // Only the straight part between the cap centres counts here. Radius 0.5 and height 2 under
  // scale (3, 1, 1) give 1 - 1.5, clamped to 0, so the capsule becomes a sphere.
  out.halfHeight = std::max(0.f, 0.5f * height - radius);
}

void CylinderCollider::buildShape(const Transform& t, ConvexShape& out) const {
  const glm::vec3 s = glm::abs(t.lossyScale());
  out.kind = ShapeKind::Cylinder;
  out.center = t.transformPoint(center());
  out.axis = glm::normalize(t.rotation() * glm::vec3(0.f, 1.f, 0.f));
  out.radius = std::abs(radius_) * std::max(s.x, s.z);
  out.halfHeight = 0.5f * std::abs(height_) * s.y;
}

}  // namespace eng
