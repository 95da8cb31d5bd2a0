#pragma once
// A small software rasteriser for the game's own sprites: anti-aliased rounded rectangles,
// circles, rings and soft glows drawn "over" an RGBA bitmap. Coordinates are pixels, origin at
// the top-left corner of the bitmap, y down; colours are straight RGBA in 0..1.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

struct Bitmap {
  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom

  glm::vec4 pixel(int x, int y) const;
  void setPixel(int x, int y, glm::vec4 color);
};

namespace raster {

// Blends `color` with coverage 0..1 over one pixel.
void blend(Bitmap& b, int x, int y, glm::vec4 color, float coverage);

void fillRoundedRect(Bitmap& b, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
// An outline of `width` pixels lying inside the rounded rectangle's edge.
void strokeRoundedRect(Bitmap& b, glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color);
void fillCircle(Bitmap& b, glm::vec2 center, float radius, glm::vec4 color);
// A ring between radius - width and radius.
void fillRing(Bitmap& b, glm::vec2 center, float radius, float width, glm::vec4 color);
// Alpha falls from the centre to 0 at `radius` as (1 - r/radius)^falloff.
void radialGlow(Bitmap& b, glm::vec2 center, float radius, glm::vec4 color, float falloff = 2.f);
// A vertical gradient over the whole bitmap, multiplied into the existing pixels' colours.
void tintVertical(Bitmap& b, glm::vec4 top, glm::vec4 bottom);

// Gives fully transparent pixels the colour of their nearest visible neighbour, so that texture
// filtering at shape edges does not pull in black.
void bleedEdges(Bitmap& b, int passes = 2);

}  // namespace raster
}  // namespace eng
