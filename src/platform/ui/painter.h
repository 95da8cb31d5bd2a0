#pragma once
// A small vector painter for the procedural pictures: shapes are signed-distance functions in
// unit coordinates (0..1 across the square picture, y down), filled anti-aliased with a flat or
// shaded paint and blended over the bitmap with the UI rasteriser.
#include <functional>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/color.h"
#include "platform/ui/raster.h"

namespace eng::paint {

using glm::vec2;

struct Shape {
  std::function<float(vec2)> distance;  // negative inside, in unit lengths
  vec2 min{0.f}, max{1.f};              // where it can be inside
};

using Paint = std::function<eng::Color(vec2)>;

Shape Circle(vec2 centre, float radius);
// An ellipse turned by `degrees` (clockwise on screen).
Shape Ellipse(vec2 centre, vec2 radii, float degrees = 0.f);
// Any simple polygon; `round` pads it outward with rounded corners.
Shape Polygon(std::vector<vec2> points, float round = 0.f);
// A stroke along the polyline, `width` wide with round ends.
Shape Stroke(std::vector<vec2> points, float width);
Shape Box(vec2 min, vec2 max, float radius = 0.f);
// The ring between radius - width and radius.
Shape Ring(vec2 centre, float radius, float width);
Shape Union(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// Grown outward (or shrunk for a negative amount) by `amount`.
Shape Grow(const Shape& s, float amount);

Paint Solid(eng::Color c);
// From `inner` at `centre` to `outer` at `radius` and beyond.
Paint Radial(vec2 centre, float radius, eng::Color inner, eng::Color outer);
// From `a` at point `from` to `b` at point `to`.
Paint Linear(vec2 from, vec2 to, eng::Color a, eng::Color b);

class Painter {
 public:
  explicit Painter(int size);
  int size() const { return bitmap_.width; }
  // Fills the shape; `opacity` scales the paint's alpha.
  void fill(const Shape& shape, const Paint& paint, float opacity = 1.f);
  void fill(const Shape& shape, eng::Color color) { fill(shape, Solid(color)); }
  // Another picture blended in with its top-left corner at `at` (both in pixels, same scale).
  void stamp(const eng::Bitmap& picture, glm::ivec2 at);
  // A soft dark rim under everything drawn after: the shape grown by `width`.
  void outline(const Shape& shape, float width, eng::Color color);
  eng::Bitmap& bitmap() { return bitmap_; }
  eng::Bitmap take() { return std::move(bitmap_); }

 private:
  eng::Bitmap bitmap_;
};

}  // namespace eng::paint
