#pragma once
// Trigonometry that gives the same float on every platform. The float versions (sinf, cosf,
// tanf, atan2f, asinf, acosf) of glibc and of emscripten's libc differ in the last bits, which
// is enough for a run from one seed to part ways; their double versions agree. Everything that
// steers the game (transforms, physics, tweens, the play field) goes through these; drawing-only
// code may use the float versions.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::smath {

inline float sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
inline float atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// Sine and cosine of one double together, within an ulp of the exact values, from plain double
// arithmetic only, so every platform gets the same bits; rounded to float they are the libm's
// double versions rounded to float. It skips the libm's rounding-mode switch on every call, which
// made up most of a rotation's cost. Beyond 2^19 pi it falls back to the libm.
void sinCos(double x, double& sine, double& cosine);

// glm::angleAxis with the trigonometry above: a rotation of `radians` about the unit `axis`.
inline glm::quat angleAxis(float radians, const glm::vec3& axis) {
  double sine = 0.0, cosine = 1.0;
  sinCos(static_cast<double>(radians) * 0.5, sine, cosine);
  const auto s = static_cast<float>(sine);
  return glm::quat(static_cast<float>(cosine), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace eng::smath
