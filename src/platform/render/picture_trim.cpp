#include "platform/render/picture_trim.h"

#include <glm/ext/vector_int4.hpp>

#include <algorithm>

namespace eng {

namespace {

// The largest rectangle of cells with `solid` set (x0, y0, x1, y1 in cells), by the histogram
// of solid runs above each cell of a row.
glm::ivec4 largestSolid(int tilesX, int tilesY, const std::vector<uint8_t>& solid) {
  std::vector<int> run(static_cast<std::size_t>(tilesX), 0), stack;
  stack.reserve(static_cast<std::size_t>(tilesX) + 1);
  glm::ivec4 best(0);
  long bestArea = 0;
  for (int y = 0; y < tilesY; ++y) {
    for (int x = 0; x < tilesX; ++x) {
      int& r = run[static_cast<std::size_t>(x)];
      r = solid[static_cast<std::size_t>(y) * tilesX + x] ? r + 1 : 0;
    }
    stack.clear();
    for (int x = 0; x <= tilesX; ++x) {
      const int h = x < tilesX ? run[static_cast<std::size_t>(x)] : 0;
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
  const int tilesX = (width + kTile - 1) / kTile, tilesY = (height + kTile - 1) / kTile;
  // A cell is inked when a texel in it or one texel round it is not clear, and solid when all of
  // those are opaque: filtering inside the cell reads no other texels.
  const std::size_t cellCount = static_cast<std::size_t>(tilesX) * tilesY;
  std::vector<uint8_t> inked(cellCount, 0), solid(cellCount, 1);
  auto mark = [&](std::vector<uint8_t>& cells, uint8_t value, int x, int y) {
    const int tx0 = std::max(x - 1, 0) / kTile, tx1 = std::min(x + 1, width - 1) / kTile;
    const int ty0 = std::max(y - 1, 0) / kTile, ty1 = std::min(y + 1, height - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx) cells[static_cast<std::size_t>(ty) * tilesX + tx] = value;
  };
  // Most texels touch their own cell only; those on a cell's edge also the cells beside it.
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<std::size_t>(y) * width * 4 + 3;
    const bool rowEdge = y % kTile == 0 || y % kTile == kTile - 1;
    const std::size_t rowCells = static_cast<std::size_t>(y / kTile) * tilesX;
    for (int x = 0; x < width; ++x) {
      const uint8_t alpha = row[static_cast<std::size_t>(x) * 4];
      if (alpha == 255 && inked[rowCells + static_cast<std::size_t>(x / kTile)] && !rowEdge && x % kTile != 0 &&
          x % kTile != kTile - 1)
        continue;
      if (rowEdge || x % kTile == 0 || x % kTile == kTile - 1) {
        if (alpha != 0) mark(inked, 1, x, y);
        if (alpha != 255) mark(solid, 0, x, y);
      } else {
        if (alpha != 0) inked[rowCells + static_cast<std::size_t>(x / kTile)] = 1;
        if (alpha != 255) solid[rowCells + static_cast<std::size_t>(x / kTile)] = 0;
      }
    }
  }
  const glm::ivec4 o = largestSolid(tilesX, tilesY, solid);
  if (static_cast<float>((o.z - o.x) * (o.w - o.y)) >=
      kLeastOpaqueShare * static_cast<float>(tilesX) * static_cast<float>(tilesY))
    trim.opaque = {static_cast<float>(o.x * kTile) / static_cast<float>(width),
                   static_cast<float>(o.y * kTile) / static_cast<float>(height),
                   static_cast<float>(std::min(o.z * kTile, width)) / static_cast<float>(width),
                   static_cast<float>(std::min(o.w * kTile, height)) / static_cast<float>(height)};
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
