/*
 * Computes each easing curve as a closed formula of t, with no state between calls. ease first
 * settles everything outside the open interval from 0 to 1, then picks the formula; the helpers
 * above it serve the power and bounce families. The in-out forms run a scaled copy of the curve in
 * each half and meet at 0.5.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

#include "platform/base/steady_math.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves (about 10 %), and its in-out variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Period 0.3 of the Elastic curves, as angular steps per unit of 10 t.
constexpr float kElastic = 2.f * kPi / 3.f;
// One turn takes 4.5 units of 20 t, which is 0.225 of the whole run.
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// Four parabolas of equal steepness, each later one shifted along t and raised so that it starts
// and ends at 1. n is d squared, so the first reaches 1 at t = 1 / d. For t = 0.5 the second
// applies: 7.5625 * 0.04545^2 + 0.75 is about 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Power curves share one shape: In = t^k, Out mirrors it, InOut joins both halves.
float inPow(float t, int k) { return std::pow(t, static_cast<float>(k)); }
float outPow(float t, int k) { return 1.f - std::pow(1.f - t, static_cast<float>(k)); }
// The factor 2^(k-1) brings the first half to 0.5 at the middle: for k = 2, 2 * 0.25. With k = 3,
// t = 0.25 gives 4 * 0.015625 = 0.0625.
float inOutPow(float t, int k) {
  return t < 0.5f ? std::pow(2.f, static_cast<float>(k - 1)) * std::pow(t, static_cast<float>(k))
                  : 1.f - std::pow(-2.f * t + 2.f, static_cast<float>(k)) / 2.f;
}

}  // namespace

float ease(Ease curve, float t) {
  // These returns also make the ends exact: the InExpo formula alone would give 2^-10, about
  // 0.001, at t = 0.
  if (!(t > 0.f)) return 0.f;  // also NaN
  if (t >= 1.f) return 1.f;
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - smath::cos(t * kPi / 2.f);
    case Ease::OutSine: return smath::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(smath::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return inPow(t, 2);
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
    // The phase 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1 at full amplitude.
    case Ease::InElastic: return -std::pow(2.f, 10.f * t - 10.f) * smath::sin((10.f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::pow(2.f, -10.f * t) * smath::sin((10.f * t - 0.75f) * kElastic) + 1.f;
    // At t = 0.5 the angle is -1.125 * kElasticInOut, a quarter turn back, so both branches give
    // 0.5 there.
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * smath::sin((20.f * t - 11.125f) * kElasticInOut)) / 2.f
                      : std::pow(2.f, -20.f * t + 10.f) * smath::sin((20.f * t - 11.125f) * kElasticInOut) / 2.f + 1.f;
    // Negative until t = kBack / (kBack + 1), about 0.63: the pull back before the move.
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float u = 2.f * t;
      return t < 0.5f ? u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f
                      : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) / 2.f;
    }
    // The bounce played backwards and upside down.
    case Ease::InBounce: return 1.f - outBounce(1.f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value that is no enumerator; it eases linearly.
  return t;
}

const char* easeName(Ease curve) {
  // Indexed by the enumerator's value, so the order must follow Ease exactly.
  static constexpr const char* names[kEaseCount] = {
      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
      "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
      "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
      "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
  };
  const int i = static_cast<int>(curve);
  return i >= 0 && i < kEaseCount ? names[i] : "?";
}

}  // namespace eng
