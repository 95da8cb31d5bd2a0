#include "platform/render/cylinder_shadow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

// Cylinders closer than this along their axis count as touching: stacked parts placed end to
// end meet only to float precision.
constexpr float kTouching = 1e-4f;

}  // namespace

void joinStackedCylinders(std::vector<SolidCylinder>& cylinders) {
  const std::size_t n = cylinders.size();
  // Every pass only grows spans; n passes carry a span through the longest chain.
  for (std::size_t pass = 0; pass < n; ++pass) {
    bool grown = false;
    for (std::size_t i = 0; i < n; ++i) {
      SolidCylinder& a = cylinders[i];
      for (std::size_t j = 0; j < n; ++j) {
        const SolidCylinder& b = cylinders[j];
        if (i == j || glm::dot(a.axis, b.axis) < 1.f - 1e-6f) continue;
        const glm::vec3 offset = b.base - a.base;
        const float along = glm::dot(offset, a.axis);
        // b holds a's radius round a's axis only if it is at least as wide plus its offset.
        if (glm::length(offset - along * a.axis) + a.radius > b.radius) continue;
        const float bottom = along + b.bottom, top = along + b.top;
        if (bottom > a.top + kTouching || top < a.bottom - kTouching) continue;
        if (bottom < a.bottom || top > a.top) {
          a.bottom = std::min(a.bottom, bottom);
          a.top = std::max(a.top, top);
          grown = true;
        }
      }
    }
    if (!grown) break;
  }
}

CylinderShadow::CylinderShadow(const SolidCylinder& c, glm::vec3 eye, glm::vec3 forward, float nearDepth)
    : eye_(eye), forward_(forward), near_(nearDepth) {
  const float axisLength = glm::length(c.axis);
  if (!(axisLength > 0.f) || !(c.radius > 0.f) || !(c.top > c.bottom)) return;
  axis_ = c.axis / axisLength;
  const glm::vec3 fromBase = eye - c.base;
  eyeHeight_ = glm::dot(fromBase, axis_);
  const glm::vec3 across = fromBase - eyeHeight_ * axis_;
  const float d = glm::length(across), r = c.radius;
  if (!(d > r * 1.001f)) return;
  toAxis_ = -across / d;
  const float tangent = std::sqrt(d * d - r * r);
  cosHalfAngle_ = tangent / d;
  chord_ = tangent * tangent / d;
  nearestWall_ = d - r;
  farthestWall_ = tangent;
  // Float slack on the heights the rays may enter at.
  const float slack = 1e-5f * (c.top - c.bottom);
  bottom_ = c.bottom + slack;
  top_ = c.top - slack;
  valid_ = true;
}

bool CylinderShadow::hides(glm::vec3 centre, float radius) const {
  if (!valid_) return false;
  const glm::vec3 v = centre - eye_;
  const float height = glm::dot(v, axis_);
  const glm::vec3 across = v - height * axis_;
  const float along = glm::dot(across, toAxis_);
  // Seen across the axis, the whole sphere lies beyond the line through the points where the
  // eye's rays touch the cylinder: any ray to it inside that cone has crossed the cylinder.
  if (along - radius < chord_) return false;
  const float d2 = glm::dot(across, across);
  const float d = std::sqrt(d2);
  // Inside the cone: the angle to the centre plus the sphere's own angular radius stays within
  // the cone's half angle (compared as cosines, scaled by d squared).
  const float side = std::sqrt(std::max(0.f, d2 - along * along));
  const float cosSum = along * std::sqrt(d2 - radius * radius) - side * radius;
  if (cosSum < cosHalfAngle_ * d2 * (1.f + 1e-5f)) return false;
  // A ray to a point at across-axis distance p enters the wall at a fraction t = w / p of its
  // length, with w between the nearest and the farthest entry distance.
  const float tLow = nearestWall_ / (d + radius);
  const float tHigh = std::min(1.f, farthestWall_ / (d - radius));
  // The wall is drawn only in front of the near plane.
  if (tLow * (glm::dot(v, forward_) - radius) < near_) return false;
  // The entry lies on the wall, not above or below it: its height runs linearly in t and in the
  // point's height, so the four corners bound it.
  for (const float t : {tLow, tHigh})
    for (const float h : {height - radius, height + radius}) {
      const float entry = eyeHeight_ + t * h;
      if (entry < bottom_ || entry > top_) return false;
    }
  return true;
}

}  // namespace eng
