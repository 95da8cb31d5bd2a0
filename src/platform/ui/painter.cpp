/*
 * Composes pictures out of closures: the shape functions return a distance lambda together with
 * the box to scan for it, and the paint functions return a colour lambda. Shapes that combine
 * others capture copies of them, so the result stays valid after its parts are gone.
 * Painter::fill() turns unit coordinates into pixels, evaluating both lambdas at pixel centres and
 * blending into the one bitmap, so later calls land on top. The box has to hold the whole shape,
 * because pixels beyond its small margin are not tested.
 */
#include "platform/ui/painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/constants.hpp>

namespace eng::paint {
namespace {

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping t keeps the nearest point between the two ends. A zero-length segment would divide by
  // zero, so it counts as the point a.
  const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * t));
}

vec2 Rotate(vec2 p, vec2 pivot, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const vec2 d = p - pivot;
  return pivot + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

}  // namespace

Shape Circle(vec2 centre, float radius) {
  return {[=](vec2 p) { return glm::length(p - centre) - radius; }, centre - radius, centre + radius};
}

Shape Ellipse(vec2 centre, vec2 radii, float degrees) {
  const float a = glm::radians(degrees);
  // The larger radius is used on both axes, so the box holds the ellipse at whatever angle it is
  // turned.
  const float reach = std::max(radii.x, radii.y);
  return {[=](vec2 p) {
            // The sample point is turned back by the angle, so the formula below can work on an
            // unrotated ellipse.
            const vec2 q = Rotate(p, centre, -a) - centre;
            // Scaled circle distance, corrected by the gradient: close enough for edges.
            const vec2 k = q / radii;
            const float k0 = glm::length(k);
            const float k1 = glm::length(q / (radii * radii));
            // With radii (0.4, 0.2) and a point 0.1 straight below the centre, k0 is 0.5 and k1 is
            // 2.5, giving -0.1, the true distance. At the centre both are 0, so the smaller radius
            // stands in for 0 / 0.
            return k1 > 0.f ? k0 * (k0 - 1.f) / k1 : -std::min(radii.x, radii.y);
          },
          centre - reach, centre + reach};
}

Shape Polygon(std::vector<vec2> points, float round) {
  vec2 lo(1e9f), hi(-1e9f);
  for (const vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {[pts = std::move(points), round](vec2 p) {
            float d = 1e9f;
            bool inside = false;
            // j trails i and starts at the last point, so the closing edge is covered without
            // repeating the first point.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
              d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
              // Even-odd test: each edge crossed by a ray towards +x flips the state. Comparing
              // both ends with the same strict > counts a shared vertex once and skips horizontal
              // edges, which would otherwise divide by zero.
              if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                  p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
            }
            return (inside ? -d : d) - round;
          },
          lo - round, hi + round};
}

Shape Stroke(std::vector<vec2> points, float width) {
  vec2 lo(1e9f), hi(-1e9f);
  for (const vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float r = width * 0.5f;
  return {[pts = std::move(points), r](vec2 p) {
            // A single point has no segment to measure, so it is drawn as a round dot.
            float d = pts.size() == 1 ? glm::length(p - pts[0]) : 1e9f;
            for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
            return d - r;
          },
          lo - r, hi + r};
}

Shape Box(vec2 min, vec2 max, float radius) {
  const vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  radius = std::min(radius, std::min(half.x, half.y));
  return {[=](vec2 p) {
            const vec2 q = glm::abs(p - c) - (half - vec2(radius));
            return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
          },
          min, max};
}

Shape Ring(vec2 centre, float radius, float width) {
  // Distance to the ring's middle line, less half the width. With radius 0.4 and width 0.1 the
  // middle lies at 0.35, so the edges fall at 0.3 and 0.4.
  return {[=](vec2 p) { return std::abs(glm::length(p - centre) - (radius - width * 0.5f)) - width * 0.5f; },
          centre - radius, centre + radius};
}

Shape Union(const Shape& a, const Shape& b) {
  return {[a, b](vec2 p) { return std::min(a.distance(p), b.distance(p)); }, glm::min(a.min, b.min),
          glm::max(a.max, b.max)};
}

Shape Intersect(const Shape& a, const Shape& b) {
  return {[a, b](vec2 p) { return std::max(a.distance(p), b.distance(p)); }, glm::max(a.min, b.min),
          glm::min(a.max, b.max)};
}

Shape Subtract(const Shape& a, const Shape& b) {
  // Negating b's distance swaps its inside and outside. Cutting cannot reach beyond a, so a's box
  // is enough.
  return {[a, b](vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.min, a.max};
}

Shape Grow(const Shape& s, float amount) {
  // A negative amount leaves the box as it was: larger than needed, but still around the shape.
  return {[s, amount](vec2 p) { return s.distance(p) - amount; }, s.min - std::max(amount, 0.f),
          s.max + std::max(amount, 0.f)};
}

Paint Solid(eng::Color c) {
  return [c](vec2) { return c; };
}

Paint Radial(vec2 centre, float radius, eng::Color inner, eng::Color outer) {
  return [=](vec2 p) {
    const float t = std::clamp(glm::length(p - centre) / radius, 0.f, 1.f);
    return inner + (outer - inner) * t;
  };
}

Paint Linear(vec2 from, vec2 to, eng::Color a, eng::Color b) {
  const vec2 d = to - from;
  // When both points coincide, the floor avoids 0 / 0; t is then 0 and the paint is plain a.
  const float len2 = std::max(glm::dot(d, d), 1e-9f);
  return [=](vec2 p) {
    const float t = std::clamp(glm::dot(p - from, d) / len2, 0.f, 1.f);
    return a + (b - a) * t;
  };
}

Painter::Painter(int size) : bitmap_(std::max(size, 1), std::max(size, 1)) {}

void Painter::fill(const Shape& shape, const Paint& paint, float opacity) {
  const float n = static_cast<float>(bitmap_.width);
  // The extra pixel on each side leaves room for the half of the edge ramp lying outside the
  // shape. At 64 pixels, a box from 0.25 to 0.75 scans 15 to 49.
  const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x * n)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y * n)) - 1);
  const int x1 = std::min(bitmap_.width - 1, static_cast<int>(std::ceil(shape.max.x * n)) + 1);
  const int y1 = std::min(bitmap_.height - 1, static_cast<int>(std::ceil(shape.max.y * n)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const vec2 p((static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n);
      // Distance in pixels: a one-pixel ramp across the edge.
      const float cover = std::clamp(0.5f - shape.distance(p) * n, 0.f, 1.f);
      if (cover <= 0.f) continue;
      eng::raster::blend(bitmap_, x, y, paint(p), cover * opacity);
    }
}

void Painter::stamp(const eng::Bitmap& picture, glm::ivec2 at) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const eng::Color c = picture.pixel(x, y);
      // The picture's alpha goes in as coverage, with the colour made opaque so that it is not
      // multiplied in twice. Pixels falling outside the bitmap are dropped by blend().
      if (c.a > 0.f) eng::raster::blend(bitmap_, at.x + x, at.y + y, {c.r, c.g, c.b, 1.f}, c.a);
    }
}

// This fills the whole grown shape, not just a band, so it has to come before the shape itself.
void Painter::outline(const Shape& shape, float width, eng::Color color) { fill(Grow(shape, width), Solid(color)); }

}  // namespace eng::paint
