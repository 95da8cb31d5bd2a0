#pragma once
// A colour gradient over 0..1 made of colour keys and alpha keys, and the particle start
// colour setting built on it.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/color.h"

namespace eng {

struct GradientColorKey {
  glm::vec3 color{1.f};
  float time = 0.f;
};
struct GradientAlphaKey {
  float alpha = 1.f;
  float time = 0.f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // Opaque white throughout.
  Gradient();
  // From `start` at 0 to `end` at 1.
  Gradient(Color start, Color end);

  // Keys in any order; they are sorted by time. Empty lists mean white / opaque.
  void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;

  Color evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

enum class ColorMode { Color, TwoColors, Gradient, RandomColor };

// A colour that is fixed, random between two, read from a gradient at normalised time, or a
// random point of a gradient.
class MinMaxGradient {
 public:
  MinMaxGradient(Color color = colors::white) : colorMax_(color) {}  // NOLINT: a colour converts
  MinMaxGradient(Color min, Color max) : mode_(ColorMode::TwoColors), colorMin_(min), colorMax_(max) {}
  explicit MinMaxGradient(Gradient gradient, bool randomPoint = false)
      : mode_(randomPoint ? ColorMode::RandomColor : ColorMode::Gradient), gradient_(std::move(gradient)) {}

  ColorMode mode() const { return mode_; }
  Color color() const { return colorMax_; }
  Color colorMin() const { return colorMin_; }
  Color colorMax() const { return colorMax_; }
  const Gradient& gradient() const { return gradient_; }

  Color evaluate(float time, float lerp = 0.5f) const;

 private:
  ColorMode mode_ = ColorMode::Color;
  Color colorMin_ = colors::white;
  Color colorMax_ = colors::white;
  Gradient gradient_;
};

}  // namespace eng
