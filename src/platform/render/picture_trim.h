#pragma once
// Large interface pictures are often mostly clear (a crate's front: posts and planks round empty
// cells). A software rasteriser pays for every textured fragment, clear ones too, so such a
// picture is drawn as the few rectangles that hold its ink. A rectangle keeps a clear texel of
// margin round the ink, so linear filtering at its edges reads what the whole picture would.
// A picture may also hold a large opaque rectangle (a crate's back): a dim drawn under it need
// not be drawn there.
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

struct PictureTrim {
  static constexpr int kTile = 16;                   // texels a side of the cells the ink is looked for in
  static constexpr int kMostRects = 24;              // more would cost more triangles than they save
  static constexpr float kMostShare = 0.85f;         // of the picture's area, above which it is drawn whole
  static constexpr long kMostTexels = 512 * 512;     // larger ones are not looked into (a millisecond each)
  static constexpr float kLeastOpaqueShare = 0.25f;  // of the picture's area, for an opaque rectangle

  bool trimmed = false;  // false: draw the whole picture
  // Texture-coordinate rectangles (u0, v0, u1, v1; v = 0 at the top row); none when all is clear.
  std::vector<glm::vec4> rects;
  // A rectangle (u0, v0, u1, v1) where filtering reads only opaque texels; empty (u0 >= u1) when
  // the picture has no large one.
  glm::vec4 opaque{0.f};

  // The rectangles of the RGBA picture (rows top to bottom) outside which every texel is clear.
  static PictureTrim of(int width, int height, const uint8_t* rgba);
};

}  // namespace eng
