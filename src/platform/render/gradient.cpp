/*
 * Turns a time into a colour by searching two independent key lists, one for RGB and one for
 * alpha, and joining the results. Setting keys sorts them, and the search relies on that order.
 * The start-colour setting either bypasses its gradient or reads it at the time or at the random
 * factor.
 */
#include "platform/render/gradient.h"

#include <algorithm>

namespace eng {
namespace {

// Blends (or steps to) the keyed value at `t`; `get` reads a key's value.
template <class Key, class Value, class Get>
Value sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // Here t lies strictly between the first and last times, so there are at least two keys and the
  // scan stops at the first one not before t.
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  // Fixed returns the key that ends the interval: with keys at 0, 0.5 and 1, t = 0.6 gives the one
  // at 1.
  if (mode == GradientMode::Fixed) return get(b);
  const float span = b.time - a.time;
  const float s = span > 0.f ? (t - a.time) / span : 1.f;
  return get(a) + (get(b) - get(a)) * s;
}

}  // namespace

Gradient::Gradient() { setKeys({{glm::vec3(1.f), 0.f}, {glm::vec3(1.f), 1.f}}, {{1.f, 0.f}, {1.f, 1.f}}); }

Gradient::Gradient(Color start, Color end) {
  setKeys({{glm::vec3(start), 0.f}, {glm::vec3(end), 1.f}}, {{start.a, 0.f}, {end.a, 1.f}});
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  // Stable, so keys sharing a time keep their given order: the first ends the blend before it, the
  // last starts the blend after.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::evaluate(float time) const {
  const glm::vec3 rgb =
      sample(colorKeys_, time, mode, glm::vec3(1.f), [](const GradientColorKey& k) { return k.color; });
  const float a = sample(alphaKeys_, time, mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

Color MinMaxGradient::evaluate(float time, float lerp) const {
  switch (mode_) {
    case ColorMode::Color: return colorMax_;
    case ColorMode::TwoColors: return colorMin_ + (colorMax_ - colorMin_) * lerp;
    case ColorMode::Gradient: return gradient_.evaluate(time);
    case ColorMode::RandomColor: return gradient_.evaluate(lerp);
  }
  return colorMax_;
}

}  // namespace eng
