#pragma once
// An RGBA8 picture with rows from top to bottom (screenshots, test comparisons).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/color.h"

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left corner.
  const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  // (x, y) from the bottom-left corner, as screen and touch positions are given.
  const uint8_t* atBottomLeft(int x, int y) const { return at(x, height - 1 - y); }
  Color pixel(int x, int y) const;

  // Writes a PNG file; false (and a logged error) when it cannot.
  bool savePng(const std::string& path) const;
};

}  // namespace eng
