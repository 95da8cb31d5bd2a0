#pragma once
// Colours are straight (not premultiplied) RGBA floats in 0..1, as everywhere in the engine.
#include <cstdint>
#include <glm/vec4.hpp>

namespace eng {

using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color clear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color red{1.f, 0.f, 0.f, 1.f};
inline constexpr Color green{0.f, 1.f, 0.f, 1.f};
inline constexpr Color blue{0.f, 0.f, 1.f, 1.f};
}  // namespace colors

// From 8-bit channels (authored colours are usually written that way).
constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace eng
