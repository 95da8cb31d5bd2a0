#pragma once
// What an opaque solid cylinder hides from a perspective eye: a sphere lies in its shadow when
// every ray from the eye to a point of the sphere meets the cylinder's wall first, in front of
// the near plane. The test is conservative: it answers false whenever that is not certain, so a
// renderer may skip what it hides without changing a pixel.
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

// A solid cylinder round `axis` (unit) through `base`, from `bottom` to `top` along the axis.
struct SolidCylinder {
  glm::vec3 base{0.f};
  glm::vec3 axis{0.f, 1.f, 0.f};
  float radius = 0.f;
  float bottom = 0.f, top = 0.f;
};

// Stacked cylinders hide together: each one's height grows over the coaxial cylinders at least as
// wide that it touches (they hold a cylinder of its radius over both heights), so a ray that
// enters the stack's wall above or below this one's own still counts as blocked.
void joinStackedCylinders(std::vector<SolidCylinder>& cylinders);

class CylinderShadow {
 public:
  // `forward` is the camera's unit view direction, `nearDepth` its near plane's distance.
  CylinderShadow(const SolidCylinder& cylinder, glm::vec3 eye, glm::vec3 forward, float nearDepth);

  // False when the eye is within the cylinder's radius: it then hides nothing.
  bool valid() const { return valid_; }
  bool hides(glm::vec3 centre, float radius) const;

 private:
  glm::vec3 eye_, forward_, axis_, toAxis_;  // toAxis_: unit, across the axis from the eye to it
  float near_ = 0.f;
  float eyeHeight_ = 0.f;  // along the axis from the cylinder's base
  float bottom_ = 0.f, top_ = 0.f;
  float cosHalfAngle_ = 0.f;  // of the cone from the eye that touches the cylinder
  float chord_ = 0.f;         // across-axis distance from the eye to the line through the touch points
  float nearestWall_ = 0.f;   // across-axis distances from the eye at which rays can enter the wall
  float farthestWall_ = 0.f;
  bool valid_ = false;
};

}  // namespace eng
