#include "platform/render/picture_trim.h"

#include <glm/ext/vector_int4.hpp>

#include <algorithm>

namespace eng {

namespace {

// The largest rectangle of opaque texels (x0, y0, x1, y1), by the histogram of opaque runs
// above each texel of a row.
glm::ivec4 largestOpaque(int width, int height, const uint8_t* rgba) {
  std::vector<int> run(static_cast<std::size_t>(width) + 1, 0), stack;
  stack.reserve(static_cast<std::size_t>(width) + 1);
  glm::ivec4 best(0);
  long bestArea = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      run[static_cast<std::size_t>(x)] =
          rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255 ? run[static_cast<std::size_t>(x)] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {
      const int h = x < width ? run[static_cast<std::size_t>(x)] : 0;
      while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= h) {
        const int top = run[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long area = static_cast<long>(top) * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = {left, y + 1 - top, x, y + 1};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

}  // namespace

PictureTrim PictureTrim::of(int width, int height, const uint8_t* rgba) {
  PictureTrim trim;
  if (!rgba || width < 2 * kTile || height < 2 * kTile || static_cast<long>(width) * height > kMostTexels) return trim;
  // Filtering inside the rectangle, a texel in from its edges, reads only its texels.
  const glm::ivec4 o = largestOpaque(width, height, rgba) + glm::ivec4(1, 1, -1, -1);
  if (o.x < o.z && o.y < o.w &&
      static_cast<float>(o.z - o.x) * static_cast<float>(o.w - o.y) >=
          kLeastOpaqueShare * static_cast<float>(width) * static_cast<float>(height))
    trim.opaque = {
        static_cast<float>(o.x) / static_cast<float>(width), static_cast<float>(o.y) / static_cast<float>(height),
        static_cast<float>(o.z) / static_cast<float>(width), static_cast<float>(o.w) / static_cast<float>(height)};
  const int tilesX = (width + kTile - 1) / kTile, tilesY = (height + kTile - 1) / kTile;
  // A cell is inked when a texel in it or one texel round it is not clear.
  std::vector<uint8_t> inked(static_cast<std::size_t>(tilesX) * tilesY, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 0) continue;
      const int tx0 = std::max(x - 1, 0) / kTile, tx1 = std::min(x + 1, width - 1) / kTile;
      const int ty0 = std::max(y - 1, 0) / kTile, ty1 = std::min(y + 1, height - 1) / kTile;
      for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) inked[static_cast<std::size_t>(ty) * tilesX + tx] = 1;
    }
  // Runs of inked cells per row of cells; a run the row above had too grows its rectangle down.
  struct Open {
    int x0, x1, y0;
    bool seen;
  };
  std::vector<Open> open;
  std::vector<glm::ivec4> cells;  // x0, y0, x1, y1 in cells
  auto close = [&](const Open& o, int y1) { cells.push_back({o.x0, o.y0, o.x1, y1}); };
  for (int ty = 0; ty <= tilesY; ++ty) {
    for (Open& o : open) o.seen = false;
    std::vector<Open> next;
    for (int tx = 0; ty < tilesY && tx < tilesX;) {
      if (!inked[static_cast<std::size_t>(ty) * tilesX + tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesX && inked[static_cast<std::size_t>(ty) * tilesX + end]) ++end;
      auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.x0 == tx && o.x1 == end; });
      if (same != open.end()) {
        same->seen = true;
        next.push_back(*same);
      } else {
        next.push_back({tx, end, ty, true});
      }
      tx = end;
    }
    for (const Open& o : open)
      if (!o.seen) close(o, ty);
    open = std::move(next);
  }
  long inkedCells = 0;
  for (const glm::ivec4& c : cells) inkedCells += static_cast<long>(c.z - c.x) * (c.w - c.y);
  if (static_cast<int>(cells.size()) > kMostRects ||
      static_cast<float>(inkedCells) > kMostShare * static_cast<float>(tilesX) * static_cast<float>(tilesY))
    return trim;
  trim.trimmed = true;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (const glm::ivec4& c : cells)
    trim.rects.push_back({static_cast<float>(c.x * kTile) / w, static_cast<float>(c.y * kTile) / h,
                          static_cast<float>(std::min(c.z * kTile, width)) / w,
                          static_cast<float>(std::min(c.w * kTile, height)) / h});
  return trim;
}

}  // namespace eng
