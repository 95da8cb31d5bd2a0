/*
 * Derives the swing count of a punch and evaluates its damped sine at a given progress.
 */
#include "platform/tween/punch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/steady_math.h"

namespace eng {

int punchSwings(float vibrato, float duration) {
  // lround rounds halves away from zero: 10 * 0.25 = 2.5 gives 3.
  return std::max(2, static_cast<int>(std::lround(vibrato * duration)));
}

float punchOffset(float p, int swings, float elasticity) {
  if (p <= 0.f || p >= 1.f) return 0.f;
  float wave = smath::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * p);
  if (wave < 0.f) wave *= std::clamp(elasticity, 0.f, 1.f);
  return (1.f - p) * wave;
}

}  // namespace eng
