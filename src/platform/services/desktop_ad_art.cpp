/*
 * Paints three pictures from shapes in code, on a square canvas with coordinates from 0 to 1 and y
 * pointing down. Painting order is the layering: later fills cover earlier ones. The public
 * functions pass the painting functions to the sprite cache, each under its own key.
 */
#include "platform/services/desktop_ad_art.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/scene/runtime.h"
#include "platform/ui/painter.h"
#include "platform/ui/sprite.h"

namespace eng::ad_art {
namespace {
using eng::Color;
using namespace eng::paint;

constexpr Color kInk{0.2f, 0.1f, 0.3f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

// The fill comes second, so it covers any ink that falls inside the shape and leaves the rim.
void Part(Painter& p, const Shape& s, const Paint& paint) {
  p.outline(s, 0.014f, kInk);
  p.fill(s, paint);
}

// A rounded jelly block with a light top and a shine.
void Block(Painter& p, vec2 min, vec2 max, Color color) {
  // Moves each channel 35% of the way to white: the pink block's green of 0.32 becomes about 0.56
  // at the top edge.
  const Color light = glm::mix(color, kWhite, 0.35f);
  Part(p, Box(min, max, 0.035f), Linear({0.f, min.y}, {0.f, max.y}, light, color));
  p.fill(Ellipse({min.x + (max.x - min.x) * 0.28f, min.y + 0.035f}, {0.05f, 0.014f}), Solid({1.f, 1.f, 1.f, 0.6f}));
}

// Alternates outer and inner corners, pi / points apart, starting at -90 degrees, which is
// straight up with y down. Five points give ten corners 36 degrees apart.
Shape StarShape(vec2 centre, float outer, float inner, int points) {
  std::vector<vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points) - glm::half_pi<float>();
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + vec2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(std::move(corners), 0.01f);
}

eng::Bitmap PaintKeyArt() {
  Painter p(384);
  p.fill(Box({0.f, 0.f}, {1.f, 1.f}, 0.1f),
         Linear({0.f, 0.f}, {0.f, 1.f}, Color{0.36f, 0.82f, 1.f, 1.f}, Color{0.62f, 0.44f, 1.f, 1.f}));
  p.fill(Circle({0.82f, 0.18f}, 0.2f),
         Radial({0.82f, 0.18f}, 0.2f, Color{1.f, 0.95f, 0.6f, 0.9f}, Color{1.f, 0.9f, 0.5f, 0.f}));
  // One union filled once: three separate translucent circles would show denser patches where they
  // overlap.
  const Shape cloud =
      Union(Union(Circle({0.16f, 0.22f}, 0.06f), Circle({0.24f, 0.19f}, 0.08f)), Circle({0.32f, 0.23f}, 0.055f));
  p.fill(cloud, Solid({1.f, 1.f, 1.f, 0.85f}));
  // The ellipse is centred below the canvas, so only its cap shows, from y = 1.08 - 0.26 = 0.82,
  // where the gradient starts. The intersection keeps it within the rounded corners of the sky.
  p.fill(Intersect(Ellipse({0.5f, 1.08f}, {0.75f, 0.26f}), Box({0.f, 0.f}, {1.f, 1.f}, 0.1f)),
         Linear({0.f, 0.82f}, {0.f, 1.f}, Color{0.5f, 0.9f, 0.35f, 1.f}, Color{0.25f, 0.65f, 0.3f, 1.f}));

  // Painted from the bottom up with shared edges at y 0.70 and 0.55; moving one block means moving
  // its neighbour's edge too.
  Block(p, {0.27f, 0.70f}, {0.73f, 0.87f}, {1.f, 0.32f, 0.58f, 1.f});
  Block(p, {0.33f, 0.55f}, {0.71f, 0.70f}, {0.55f, 0.88f, 0.25f, 1.f});
  Block(p, {0.29f, 0.41f}, {0.66f, 0.55f}, {1.f, 0.62f, 0.18f, 1.f});

  // The circle spans x 0.36 to 0.60, the same as the box, so head and body join flush, and the
  // union gets one outline with no line across the join.
  const Shape blob = Union(Circle({0.48f, 0.29f}, 0.12f), Box({0.36f, 0.29f}, {0.60f, 0.41f}, 0.03f));
  Part(p, blob, Radial({0.44f, 0.24f}, 0.2f, Color{0.68f, 0.62f, 1.f, 1.f}, Color{0.4f, 0.32f, 0.95f, 1.f}));
  for (float x : {0.435f, 0.525f}) {
    p.fill(Circle({x, 0.285f}, 0.036f), Solid(kWhite));
    p.fill(Circle({x + 0.008f, 0.29f}, 0.018f), Solid(kInk));
  }
  p.fill(Stroke({{0.445f, 0.35f}, {0.48f, 0.37f}, {0.515f, 0.35f}}, 0.013f), Solid(kInk));
  p.fill(Ellipse({0.40f, 0.34f}, {0.022f, 0.012f}), Solid({1.f, 0.5f, 0.7f, 0.7f}));
  p.fill(Ellipse({0.56f, 0.34f}, {0.022f, 0.012f}), Solid({1.f, 0.5f, 0.7f, 0.7f}));

  for (vec2 at : {vec2{0.16f, 0.52f}, vec2{0.84f, 0.44f}, vec2{0.78f, 0.70f}})
    p.fill(StarShape(at, 0.045f, 0.012f, 4), Solid({1.f, 1.f, 1.f, 0.95f}));
  return p.take();
}

eng::Bitmap PaintStar() {
  Painter p(64);
  // The centre sits below the middle because the lower tips reach less far than the top one: the
  // star spans y from 0.09 to about 0.89.
  const Shape star = StarShape({0.5f, 0.53f}, 0.44f, 0.19f, 5);
  p.outline(star, 0.05f, {0.6f, 0.35f, 0.f, 1.f});
  p.fill(star, Linear({0.f, 0.1f}, {0.f, 0.9f}, Color{1.f, 0.92f, 0.4f, 1.f}, Color{1.f, 0.7f, 0.1f, 1.f}));
  return p.take();
}

eng::Bitmap PaintCross() {
  Painter p(64);
  p.fill(Stroke({{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.13f), Solid(kWhite));
  p.fill(Stroke({{0.75f, 0.25f}, {0.25f, 0.75f}}, 0.13f), Solid(kWhite));
  return p.take();
}

}  // namespace

// The size here matches the Painter's size in PaintKeyArt; change both together. The same goes for
// the two 64-pixel pictures below.
std::shared_ptr<eng::Sprite> KeyArt() {
  return eng::Sprite::cached("Generated/ad-key-art", [] { return eng::Sprite::paintedAhead(384, 384, PaintKeyArt); });
}

std::shared_ptr<eng::Sprite> Star() {
  return eng::Sprite::cached("Generated/ad-star", [] { return eng::Sprite::paintedAhead(64, 64, PaintStar); });
}

std::shared_ptr<eng::Sprite> Cross() {
  return eng::Sprite::cached("Generated/ad-cross", [] { return eng::Sprite::paintedAhead(64, 64, PaintCross); });
}

}  // namespace eng::ad_art
