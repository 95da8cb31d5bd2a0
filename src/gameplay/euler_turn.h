#pragma once
// A turn through Euler angles, from `from` to `from + by` (degrees) as its progress runs from 0
// to 1: the path of setting the angles from + by * progress at every step, without three sines
// and cosines a step. Each axis keeps the cosine and sine of its half angle and turns them on
// by the step's small angle, from a short series (only + and *, the same on every platform).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Kelu {

class EulerTurn {
 public:
  EulerTurn() = default;
  EulerTurn(glm::vec3 from, glm::vec3 by);
  // The local rotation at `progress`; steps are small for a smooth turn, large ones are exact.
  glm::quat At(float progress);

 private:
  glm::vec3 halfBy{0.f};  // half the turn's angles, radians
  float progress = 0.f;
  float cosines[3] = {1.f, 1.f, 1.f};
  float sines[3] = {0.f, 0.f, 0.f};
};

}  // namespace Kelu
