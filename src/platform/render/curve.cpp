/*
 * Stores keys sorted by time and evaluates them as cubic Hermite segments. Every change to the
 * keys keeps that order, because evaluation finds its segment by binary search after wrapping the
 * time into the key range. The particle-style value on top picks a constant or samples one or two
 * curves, blending the two ends by a caller-supplied factor.
 */
#include "platform/render/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
bool byTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

Curve Curve::constant(float timeStart, float timeEnd, float value) {
  return Curve({Keyframe{timeStart, value, 0.f, 0.f}, Keyframe{timeEnd, value, 0.f, 0.f}});
}

Curve Curve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float span = timeEnd - timeStart;
  // With both inner tangents equal to this slope the cubic reduces to a straight line; a zero span
  // gets slope 0 rather than a division by zero.
  const float slope = span != 0.f ? (valueEnd - valueStart) / span : 0.f;
  return Curve({Keyframe{timeStart, valueStart, 0.f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.f}});
}

Curve Curve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return Curve({Keyframe{timeStart, valueStart, 0.f, 0.f}, Keyframe{timeEnd, valueEnd, 0.f, 0.f}});
}

void Curve::setKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // Stable, so keys with equal times keep their given order; unlike addKey, this does not reject
  // duplicates.
  std::stable_sort(keys_.begin(), keys_.end(), byTime);
}

int Curve::addKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, byTime);
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int Curve::moveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  Keyframe moved = key;
  for (int i = 0; i < length(); ++i)
    if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) {
      // With keys at 0, 1 and 2, moving the first to time 2 leaves it at 0 but still takes the new
      // value and tangents.
      moved.time = keys_[static_cast<std::size_t>(index)].time;
      break;
    }
  keys_.erase(keys_.begin() + index);
  auto it = std::lower_bound(keys_.begin(), keys_.end(), moved, byTime);
  it = keys_.insert(it, moved);
  return static_cast<int>(it - keys_.begin());
}

void Curve::removeKey(int index) {
  if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

// Needs at least one key, which evaluate checks before calling.
float Curve::wrapTime(float time) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float span = last - first;
  if (span <= 0.f) return first;
  const CurveWrap wrap = time < first ? preWrap : time > last ? postWrap : CurveWrap::Clamp;
  switch (wrap) {
    case CurveWrap::Clamp: return std::clamp(time, first, last);
    case CurveWrap::Loop: {
      float r = std::fmod(time - first, span);
      // fmod keeps the sign of its dividend: with keys from 0 to 2, time -0.5 gives -0.5, lifted
      // here to 1.5.
      if (r < 0.f) r += span;
      return first + r;
    }
    case CurveWrap::PingPong: {
      float r = std::fmod(time - first, 2.f * span);
      if (r < 0.f) r += 2.f * span;
      // The second half of the double span runs backwards: with keys from 0 to 2, time 3 maps to 4
      // - 3 = 1.
      return first + (r > span ? 2.f * span - r : r);
    }
  }
  return time;
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (keys_.size() == 1) return keys_.front().value;
  const float t = wrapTime(time);
  // Finds the first key strictly later than t, so at a time shared by several keys the last of
  // them starts the segment, and the final key's own time yields its value.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (hi == keys_.end()) return keys_.back().value;
  if (hi == keys_.begin()) return keys_.front().value;
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  const float dt = b.time - a.time;
  if (dt <= 0.f) return b.value;
  // Must come before the blend, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
  const float h10 = s3 - 2.f * s2 + s;
  const float h01 = -2.f * s3 + 3.f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0 to 1, hence the factor dt. Flat keys (0,
  // 0) and (2, 4) at t = 1 give h01 = 0.5 and the value 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float MinMaxCurve::evaluate(float time, float lerp) const {
  switch (mode_) {
    case CurveMode::Constant: return constantMax_;
    // The multiplier scales only the curve modes. Since lerp is not clamped, values outside 0..1
    // overshoot the ends; 2 and 6 at 0.25 give 3.
    case CurveMode::TwoConstants: return constantMin_ + (constantMax_ - constantMin_) * lerp;
    case CurveMode::Curve: return multiplier_ * curveMax_.evaluate(time);
    case CurveMode::TwoCurves: {
      const float lo = curveMin_.evaluate(time), hi = curveMax_.evaluate(time);
      return multiplier_ * (lo + (hi - lo) * lerp);
    }
  }
  return 0.f;
}

}  // namespace eng
