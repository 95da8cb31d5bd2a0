#pragma once
// A curve of keys (time, value, in/out tangents) evaluated with cubic Hermite segments, and the
// "constant, curve or random between two" value that particle settings use.
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;   // slope arriving at the key
  float outTangent = 0.f;  // slope leaving the key; an infinite tangent holds the value (a step)
};

enum class CurveWrap { Clamp, Loop, PingPong };

class Curve {
 public:
  Curve() = default;
  // Keys in any order; they are sorted by time.
  explicit Curve(std::vector<Keyframe> keys);

  static Curve constant(float timeStart, float timeEnd, float value);
  static Curve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Zero tangents at both ends: a smooth start and stop.
  static Curve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Inserts a key in time order and returns its index, or -1 (and changes nothing) when a key
  // already exists at exactly that time.
  int addKey(const Keyframe& key);
  int addKey(float time, float value) { return addKey(Keyframe{time, value, 0.f, 0.f}); }
  // Replaces the key at `index` with `key` and returns where it ends up. When another key sits
  // at key.time already, the replaced key keeps its old time instead.
  int moveKey(int index, const Keyframe& key);
  void removeKey(int index);

  const std::vector<Keyframe>& keys() const { return keys_; }
  // Replaces all keys (sorted by time on the way in).
  void setKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

  CurveWrap preWrap = CurveWrap::Clamp;
  CurveWrap postWrap = CurveWrap::Clamp;

  // 0 for an empty curve; the single value for a one-key curve.
  float evaluate(float time) const;

 private:
  float wrapTime(float time) const;
  std::vector<Keyframe> keys_;
};

enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };

// A setting that is a constant, a curve over normalised time (times a multiplier), or random
// between two constants or two curves.
class MinMaxCurve {
 public:
  MinMaxCurve(float constant = 0.f) : constantMax_(constant) {}  // NOLINT: a plain number converts
  MinMaxCurve(float multiplier, Curve curve)
      : mode_(CurveMode::Curve), multiplier_(multiplier), curveMax_(std::move(curve)) {}
  MinMaxCurve(float multiplier, Curve min, Curve max)
      : mode_(CurveMode::TwoCurves), multiplier_(multiplier), curveMin_(std::move(min)), curveMax_(std::move(max)) {}
  MinMaxCurve(float min, float max) : mode_(CurveMode::TwoConstants), constantMin_(min), constantMax_(max) {}

  CurveMode mode() const { return mode_; }
  float constant() const { return constantMax_; }
  float constantMin() const { return constantMin_; }
  float constantMax() const { return constantMax_; }
  float curveMultiplier() const { return multiplier_; }
  const Curve& curve() const { return curveMax_; }
  const Curve& curveMin() const { return curveMin_; }
  const Curve& curveMax() const { return curveMax_; }

  // `time` is normalised (0..1 over the owner's duration or a particle's life); `lerp` picks
  // between the two ends of the random modes.
  float evaluate(float time, float lerp = 0.5f) const;

 private:
  CurveMode mode_ = CurveMode::Constant;
  float multiplier_ = 1.f;
  float constantMin_ = 0.f;
  float constantMax_ = 0.f;
  Curve curveMin_;
  Curve curveMax_;
};

}  // namespace eng
