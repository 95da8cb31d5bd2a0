/*
 * Checks PictureTrim::of against a slow texel-by-texel reading of small painted pictures. A case
 * paints a Picture, and its alpha bytes are then the reference for both results: the opaque
 * rectangle may hold only texels that are opaque with their neighbours, and the trim rectangles
 * must hold each texel that is not clear with its neighbours. Limits on area keep a result that is
 * correct but useless, such as one rectangle over everything, from passing.
 */
#include "platform/render/picture_trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Four bytes per texel, row after row, all zero at first. Only alpha is ever painted, as the tests
// judge by nothing else.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  // Texel (16, 40) of a 64 wide picture has its alpha at (40 * 64 + 16) * 4 + 3 = 10307. The
  // caller keeps x and y inside the picture.
  void ink(int x, int y, uint8_t alpha = 255) { rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = alpha; }
  // x1 and y1 are left out: rows 92 to 96 are the last four of 96.
  void inkRect(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink(x, y);
  }
  bool opaqueAround(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Clamping repeats the edge texel beyond the border, so an opaque edge still counts as
        // opaque.
        const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
        if (rgba[(static_cast<std::size_t>(sy) * width + sx) * 4 + 3] != 255) return false;
      }
    return true;
  }
  bool clearAround(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int sx = x + dx, sy = y + dy;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
        if (rgba[(static_cast<std::size_t>(sy) * width + sx) * 4 + 3] != 0) return false;
      }
    return true;
  }
};

// Rectangles are (left, top, right, bottom) in fractions of the picture, without their right and
// bottom edges.
bool inside(const PictureTrim& trim, float u, float v) {
  for (const glm::vec4& r : trim.rects)
    if (u >= r.x && u < r.z && v >= r.y && v < r.w) return true;
  return false;
}

}  // namespace

// Linear filtering reads the texels round a sample point, so a texel may be left out only when
// it and its neighbours are clear; a picture with little clear gains nothing from rectangles.
// Inside the opaque rectangle, every texel filtering reads is opaque.
TEST(PictureTrim, LeavesOutOnlyTexelsThatAreClearWithTheirNeighbours) {
  struct Case {
    std::string what;
    int width, height;
    std::function<void(Picture&)> paint;
    bool trimmed;
    float mostShare;    // of the picture's area the rectangles may cover
    float leastOpaque;  // of the picture's area the opaque rectangle covers; 0: none
  };
  // In the faint texel's case, column 16 starts a cell and its neighbour, column 15, ends the one
  // before, so both are needed. The limit allows 2 by 2 of 16 cells, a quarter of the picture.
  const std::vector<Case> cases = {
      {"all ink", 64, 64, [](Picture& p) { p.inkRect(0, 0, 64, 64); }, false, 1.f, 1.f},
      {"all clear", 64, 64, [](Picture&) {}, true, 0.f, 0.f},
      {"too small to bother", 24, 24, [](Picture& p) { p.ink(3, 3); }, false, 1.f, 0.f},
      {"a frame round an empty middle", 128, 96,
       [](Picture& p) {
         p.inkRect(0, 0, 128, 4);
         p.inkRect(0, 92, 128, 96);
         p.inkRect(0, 0, 4, 96);
         p.inkRect(124, 0, 128, 96);
       },
       true, 0.6f, 0.f},
      {"one faint texel on a cell's edge takes the cells its filter reaches", 64, 64,
       [](Picture& p) { p.ink(16, 40, 1); }, true, 2.f * 2.f / 16.f, 0.f},
      {"ink in a cell that does not fill the picture's last row", 70, 70, [](Picture& p) { p.ink(69, 69); }, true, 0.1f,
       0.f},
      {"an opaque box with a notch, round corners and a faint rim", 96, 80,
       [](Picture& p) {
         p.inkRect(0, 0, 96, 80);
         for (int x = 0; x < 96; ++x) p.ink(x, 0, 100);
         p.ink(1, 1, 0);
         p.ink(94, 78, 0);
         p.inkRect(40, 60, 50, 80);
         for (int y = 60; y < 80; ++y)
           for (int x = 40; x < 50; ++x) p.ink(x, y, 0);
       },
       false, 1.f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p(c.width, c.height);
    c.paint(p);
    const PictureTrim trim = PictureTrim::of(p.width, p.height, p.rgba.data());
    const glm::vec4 o = trim.opaque;
    if (c.leastOpaque == 0.f) {
      // No opaque part is reported as a rectangle with no width or no height.
      EXPECT_FALSE(o.x < o.z && o.y < o.w);
    } else {
      EXPECT_GE((o.z - o.x) * (o.w - o.y), c.leastOpaque - 1e-4f);
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          // Tests the texel's centre, which keeps clear of rounding at rectangle edges: column 16
          // of 64 is at 16.5 / 64, about 0.258.
          const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
          const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
          if (u >= o.x && u < o.z && v >= o.y && v < o.w && !p.opaqueAround(x, y)) {
            ADD_FAILURE() << "texel " << x << "," << y << " is read as opaque but is not";
            // One bad texel ends the whole test, since a wrong rectangle would otherwise report
            // thousands.
            return;
          }
        }
    }
    ASSERT_EQ(trim.trimmed, c.trimmed);
    if (!trim.trimmed) continue;
    EXPECT_LE(trim.rects.size(), static_cast<std::size_t>(PictureTrim::kMostRects));
    float area = 0.f;
    for (const glm::vec4& r : trim.rects) {
      EXPECT_TRUE(r.x >= 0.f && r.y >= 0.f && r.z <= 1.f && r.w <= 1.f && r.x < r.z && r.y < r.w);
      // Overlaps count twice, so the sum is never less than the area really covered. For the clear
      // picture the limit is about zero, and as empty rectangles fail above, practically none may
      // be returned.
      area += (r.z - r.x) * (r.w - r.y);
    }
    EXPECT_LE(area, c.mostShare + 1e-4f);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
        // Works one way only: a rectangle may take in clear texels too, and the area limit above
        // bounds how many.
        if (!p.clearAround(x, y) && !inside(trim, u, v)) {
          ADD_FAILURE() << "texel " << x << "," << y << " is read but left out";
          return;
        }
      }
  }
}
