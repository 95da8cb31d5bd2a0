/*
 * The shape functions scan a clipped box of pixels through forPixels(), turn the distance at each
 * pixel centre into coverage, and pass it to blend(), which composites over what is already there.
 * The result is stored as bytes after every blend, so drawing order matters and rounding adds up
 * over many layers. tintVertical() and bleedEdges() instead rewrite the finished bitmap in place.
 * bleedEdges() tells visible pixels by their alpha, so it belongs after the drawing whose colours
 * it spreads.
 */
#include "platform/ui/raster.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace eng {
namespace {
// Clamping comes first so that an out-of-range value saturates instead of wrapping in the cast;
// 0.5 becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Calls fn(x, y, p) for every pixel whose centre lies within `pad` of the box [lo, hi].
template <class Fn>
void forPixels(Bitmap& b, glm::vec2 lo, glm::vec2 hi, float pad, Fn fn) {
  // The limits are cut to the bitmap, so fn gets only valid coordinates, and a box wholly outside
  // runs no iterations.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - pad)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - pad)));
  const int x1 = std::min(b.width - 1, static_cast<int>(std::ceil(hi.x + pad)));
  const int y1 = std::min(b.height - 1, static_cast<int>(std::ceil(hi.y + pad)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) fn(x, y, glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

// Signed distance to a rounded box (negative inside).
float roundedBoxDistance(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  // q is measured from the box shrunk by the radius, which is then taken off again to round the
  // corners. With half (10, 6), radius 2 and a point 11 to the right of the centre, q is (3, -4)
  // and the result 3 + 0 - 2 = 1, one pixel outside.
  const glm::vec2 q = glm::abs(p - center) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Pixel coverage of a shape from its signed distance: a one-pixel-wide ramp at the edge.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }
}  // namespace

// Neither this nor setPixel() checks bounds: x and y must already lie inside the bitmap.
glm::vec4 Bitmap::pixel(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

void Bitmap::setPixel(int x, int y, glm::vec4 c) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  rgba[i] = toByte(c.r);
  rgba[i + 1] = toByte(c.g);
  rgba[i + 2] = toByte(c.b);
  rgba[i + 3] = toByte(c.a);
}

namespace raster {

void blend(Bitmap& b, int x, int y, glm::vec4 color, float cover) {
  // Clipping here lets callers such as Painter::stamp() pass positions that hang over the edge.
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  const float sa = color.a * std::clamp(cover, 0.f, 1.f);
  // This also protects the division below, since outA is at least sa.
  if (sa <= 0.f) return;
  const glm::vec4 d = b.pixel(x, y);
  const float outA = sa + d.a * (1.f - sa);
  // Colours are stored unmultiplied, so each is weighted by its alpha and the sum divided by the
  // new alpha. Over an empty pixel this gives back the drawn colour unchanged, without darkening
  // from the black beneath.
  const glm::vec3 rgb = (glm::vec3(color) * sa + glm::vec3(d) * d.a * (1.f - sa)) / outA;
  b.setPixel(x, y, glm::vec4(rgb, outA));
}

void fillRoundedRect(Bitmap& b, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) {
  const glm::vec2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
  forPixels(b, min, max, 1.f, [&](int x, int y, glm::vec2 p) {
    blend(b, x, y, color, coverage(roundedBoxDistance(p, center, half, radius)));
  });
}

void strokeRoundedRect(Bitmap& b, glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color) {
  const glm::vec2 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
  forPixels(b, min, max, 1.f, [&](int x, int y, glm::vec2 p) {
    // With width 2, d = -1 is the middle of the line and fully covered, while d = 0 and d = -2 are
    // its two edges at half coverage.
    const float d = roundedBoxDistance(p, center, half, radius);
    // Inside the outer edge and outside the inner one.
    blend(b, x, y, color, std::min(coverage(d), coverage(-(d + width))));
  });
}

void fillCircle(Bitmap& b, glm::vec2 center, float radius, glm::vec4 color) {
  forPixels(b, center - radius, center + radius, 1.f,
            [&](int x, int y, glm::vec2 p) { blend(b, x, y, color, coverage(glm::length(p - center) - radius)); });
}

void fillRing(Bitmap& b, glm::vec2 center, float radius, float width, glm::vec4 color) {
  const float mid = radius - width * 0.5f;
  forPixels(b, center - radius, center + radius, 1.f, [&](int x, int y, glm::vec2 p) {
    blend(b, x, y, color, coverage(std::abs(glm::length(p - center) - mid) - width * 0.5f));
  });
}

void radialGlow(Bitmap& b, glm::vec2 center, float radius, glm::vec4 color, float falloff) {
  if (radius <= 0.f) return;
  // No padding is needed, as the glow has already faded to nothing at the radius.
  forPixels(b, center - radius, center + radius, 0.f, [&](int x, int y, glm::vec2 p) {
    const float t = 1.f - glm::length(p - center) / radius;
    // Beyond the radius t is negative, which pow() cannot raise to a fractional power. Halfway
    // out, the default falloff of 2 gives 0.25.
    if (t > 0.f) blend(b, x, y, color, std::pow(t, falloff));
  });
}

void tintVertical(Bitmap& b, glm::vec4 top, glm::vec4 bottom) {
  for (int y = 0; y < b.height; ++y) {
    // A bitmap one row high takes the top colour rather than dividing by zero.
    const float t = b.height > 1 ? static_cast<float>(y) / static_cast<float>(b.height - 1) : 0.f;
    const glm::vec4 tint = top + (bottom - top) * t;
    // Alpha is multiplied along with the colour, so a tint with alpha below 1 also fades the
    // picture.
    for (int x = 0; x < b.width; ++x) b.setPixel(x, y, b.pixel(x, y) * tint);
  }
}

void bleedEdges(Bitmap& b, int passes) {
  const int w = b.width, h = b.height;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // `known` marks pixels whose colour may be spread, `next` collects those filled in the current
  // pass, and `rowNear` marks pixels with a known one beside them in their row.
  std::vector<uint8_t> known(count), next(count), rowNear(count);
  for (std::size_t i = 0; i < count; ++i) known[i] = b.rgba[i * 4 + 3] > 0 ? 1 : 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Only pixels next to a known one can take a colour: find them first with a cheap 3 x 3
    // dilation, so that the averaging below visits the edge and not the whole transparent field.
    for (int y = 0; y < h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) {
        const std::size_t i = row + static_cast<std::size_t>(x);
        rowNear[i] = known[i] | (x > 0 ? known[i - 1] : 0) | (x + 1 < w ? known[i + 1] : 0);
      }
    }
    // Fills are recorded in the copy, so a pixel coloured in this pass does not feed its
    // neighbours until the next. Each pass therefore moves the colour out by exactly one pixel.
    next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        if (known[i]) continue;
        // Checking the row result above, here and below completes the 3 x 3 neighbourhood.
        const bool near = rowNear[i] || (y > 0 && rowNear[i - static_cast<std::size_t>(w)]) ||
                          (y + 1 < h && rowNear[i + static_cast<std::size_t>(w)]);
        if (!near) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t j =
                static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += b.rgba[j * 4 + static_cast<std::size_t>(c)];
            ++n;
          }
        // n is at least 1, because only pixels with a known neighbour get this far. Alpha stays 0,
        // so the filled pixels remain invisible.
        for (int c = 0; c < 3; ++c) b.rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace raster
}  // namespace eng
