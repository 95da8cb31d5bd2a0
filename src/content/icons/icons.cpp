/*
 * Paints the fruit, basket, slicer, coin, lock, video and hand pictures into bitmaps. Coordinates
 * run from 0 to 1 across the picture with y pointing down, so one drawing serves any size; only
 * the fruit copies in the basket are placed in pixels. Each icon makes a Painter of the wanted
 * size, lays its pieces from back to front and hands the bitmap over with take. Later pieces cover
 * earlier ones, so the order of the calls is part of the drawing. Most pieces go through Part,
 * which adds the dark outline, and fruit ids are matched to their pictures in DrawFruit.
 */
#include "content/icons/icons.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/gtc/constants.hpp>

#include "content/models/fruit_palette.h"
#include "content/models/slicer_shapes.h"
#include "platform/render/mesh_kit.h"
#include "platform/ui/painter.h"

namespace Kelu {
namespace kit = eng::meshkit;
namespace {
using eng::Color;
using kit::Mix;
using kit::Shade;
using namespace eng::paint;

constexpr float kPi = glm::pi<float>();
constexpr float kLine = 0.022f;  // cartoon outline width, of the picture's size

// Replaces the colour's opacity; it does not multiply the one already there.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Ink(const FruitPalette& pal) { return Shade(pal.shade, 0.5f); }
const Color kWhite = eng::colors::white;

// Outlined, shaded part: the usual way every piece of a picture is put down.
void Part(Painter& p, const Shape& s, const Paint& paint, Color ink) {
  // The outline goes down first so that the fill covers whatever part of it lies inside the shape.
  p.outline(s, kLine, ink);
  p.fill(s, paint);
}

// A ball lit from the top left.
Paint Ball(vec2 centre, float radius, Color light, Color dark) {
  // The highlight sits up and to the left by 0.35 and 0.4 of the radius. The far edge of the ball
  // is then about 1.53 radii away, so a gradient of 1.5 radii reaches the dark colour just at the
  // lower right rim.
  return Radial(centre - vec2(radius * 0.35f, radius * 0.4f), radius * 1.5f, light, dark);
}

void Shine(Painter& p, vec2 at, vec2 radii, float degrees, float opacity = 0.5f) {
  p.fill(Ellipse(at, radii, degrees), Solid(Alpha(kWhite, opacity)));
}

void LeafAt(Painter& p, vec2 at, float length, float degrees, const FruitPalette& pal) {
  // The length is a radius, so 0.13 draws a leaf 0.26 long.
  const Shape leaf = Ellipse(at, {length, length * 0.45f}, degrees);
  Part(p, leaf,
       Linear(at - vec2(0.f, length), at + vec2(0.f, length), Mix(pal.leaf, kWhite, 0.25f), Shade(pal.leaf, 0.75f)),
       Shade(pal.leaf, 0.4f));
  // The vein needs the same angle as the ellipse to follow its long axis. It stops at 0.7 of the
  // way to either tip, which keeps it inside the leaf.
  const float a = glm::radians(degrees);
  const vec2 d(std::cos(a), std::sin(a));
  p.fill(Stroke({at - d * length * 0.7f, at + d * length * 0.7f}, 0.012f), Solid(Alpha(Shade(pal.leaf, 0.6f), 0.8f)));
}

void StalkAt(Painter& p, std::vector<vec2> points, Color color) {
  Part(p, Stroke(std::move(points), 0.045f), Solid(color), Shade(color, 0.5f));
}

void Apple(Painter& p) {
  const FruitPalette& pal = FruitColors("apple");
  // The stalk comes before the body, which then hides its foot at y 0.3.
  StalkAt(p, {{0.5f, 0.3f}, {0.52f, 0.2f}, {0.56f, 0.11f}}, pal.accent);
  // The circles meet at about y 0.29 while their tops are at 0.27, which makes the dip at the
  // stalk. Joining them into one shape keeps the outline from running through the middle of the
  // apple.
  const Shape body = Union(Circle({0.39f, 0.57f}, 0.3f), Circle({0.61f, 0.57f}, 0.3f));
  Part(p, body, Ball({0.5f, 0.57f}, 0.4f, Mix(pal.skin, kWhite, 0.15f), pal.shade), Ink(pal));
  LeafAt(p, {0.67f, 0.19f}, 0.13f, -28.f, pal);
  Shine(p, {0.3f, 0.44f}, {0.055f, 0.1f}, 20.f);
}

void Orange(Painter& p) {
  const FruitPalette& pal = FruitColors("orange");
  const vec2 c(0.5f, 0.56f);
  Part(p, Circle(c, 0.37f), Ball(c, 0.37f, Mix(pal.skin, kWhite, 0.2f), pal.shade), Ink(pal));
  // Pitted peel.
  for (int k = 0; k < 46; ++k) {
    // Each pit hashes two numbers of its own, so its distance and angle are not tied together. The
    // square root spreads the pits evenly over the area instead of crowding them at the centre,
    // and the 0.32 limit keeps them inside the 0.37 peel.
    const float r = 0.32f * std::sqrt(0.5f + 0.5f * kit::Hash(k * 2 + 1));
    const float a = kPi * (1.f + kit::Hash(k * 2 + 2));
    p.fill(Circle(c + vec2(std::cos(a), std::sin(a)) * r, 0.009f), Solid(Alpha(pal.shade, 0.35f)));
  }
  p.fill(Circle({0.5f, 0.215f}, 0.03f), Solid(pal.accent));
  LeafAt(p, {0.63f, 0.16f}, 0.12f, -18.f, pal);
  Shine(p, {0.35f, 0.4f}, {0.06f, 0.1f}, 35.f);
}

void Lemon(Painter& p) {
  const FruitPalette& pal = FruitColors("lemon");
  const vec2 c(0.5f, 0.56f);
  const float tilt = -22.f, a = glm::radians(tilt);
  // The same tilt turns the ellipse and this axis, so the two end nubs stay on its tips; the right
  // one lands near (0.84, 0.42).
  const vec2 axis(std::cos(a), std::sin(a));
  const Shape body =
      Union(Ellipse(c, {0.37f, 0.26f}, tilt), Union(Circle(c + axis * 0.37f, 0.05f), Circle(c - axis * 0.37f, 0.05f)));
  Part(p, body, Ball(c, 0.34f, Mix(pal.skin, kWhite, 0.3f), pal.shade), Ink(pal));
  LeafAt(p, c + axis * 0.3f + vec2(-0.04f, -0.2f), 0.11f, -50.f, pal);
  Shine(p, c + vec2(-0.12f, -0.12f), {0.1f, 0.04f}, tilt);
}

void Watermelon(Painter& p) {
  const FruitPalette& pal = FruitColors("watermelon");
  const vec2 c(0.5f, 0.32f);
  const float r = 0.45f;
  // Clipping to everything below the centre line turns a full circle into a slice with a flat top.
  // The layers that follow use the same centre and clip, so they end flush at the cut.
  const Shape half = Box({0.f, c.y}, {1.f, 1.f});
  const Shape slice = Intersect(Circle(c, r), half);
  p.outline(slice, kLine, Shade(pal.shade, 0.6f));
  // Layers go from largest to smallest, each leaving a ring of the one beneath: dark rind from
  // 0.45 to 0.414, skin to 0.387, a pale band to 0.36, then flesh.
  p.fill(slice, Solid(pal.shade));
  p.fill(Intersect(Circle(c, r * 0.92f), half), Solid(pal.skin));
  p.fill(Intersect(Circle(c, r * 0.86f), half), Solid(eng::rgba8(225, 245, 190)));
  p.fill(Intersect(Circle(c, r * 0.8f), half), Radial(c, r * 0.8f, Mix(pal.flesh, kWhite, 0.2f), pal.flesh));
  for (int k = 0; k < 7; ++k) {
    // Angles run from 27 to 153 degrees, which with y down fans the seeds out below the cut; k = 3
    // points straight down. The distances alternate between 0.225 and 0.288, inside the flesh at
    // 0.36.
    const float a = kPi * (0.15f + 0.7f * static_cast<float>(k) / 6.f);
    const float d = r * (k % 2 == 0 ? 0.5f : 0.64f);
    const vec2 at = c + vec2(std::cos(a), std::sin(a)) * d;
    p.fill(Ellipse(at, {0.03f, 0.017f}, glm::degrees(a)), Solid(pal.accent));
  }
  p.fill(Box({c.x - r * 0.7f, c.y + 0.012f}, {c.x + r * 0.7f, c.y + 0.035f}, 0.01f), Solid(Alpha(kWhite, 0.3f)));
}

void Strawberry(Painter& p) {
  const FruitPalette& pal = FruitColors("strawberry");
  const Shape body =
      Union(Polygon({{0.22f, 0.42f}, {0.78f, 0.42f}, {0.5f, 0.84f}}, 0.1f), Ellipse({0.5f, 0.44f}, {0.33f, 0.16f}));
  Part(p, body, Ball({0.5f, 0.55f}, 0.38f, Mix(pal.skin, kWhite, 0.15f), pal.shade), Ink(pal));
  // Seeds in staggered rows, narrowing towards the tip.
  for (int row = 0; row < 5; ++row) {
    const float y = 0.43f + 0.085f * static_cast<float>(row);
    const float half = 0.27f * (1.f - static_cast<float>(row) / 5.5f);
    // Integer division gives rows of 5, 5, 4, 4 and 3 seeds, while the half width falls from 0.27
    // to about 0.07.
    const int count = 5 - row / 2;
    for (int k = 0; k < count; ++k) {
      // A single seed would divide by zero here, so it is placed in the middle of its row.
      const float t = count == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(count - 1);
      const float x = 0.5f - half + 2.f * half * t + (row % 2 == 0 ? 0.f : 0.03f);
      p.fill(Ellipse({x, y}, {0.011f, 0.019f}), Solid(pal.accent));
    }
  }
  std::vector<vec2> calyx;
  for (int i = 0; i < 10; ++i) {
    // Starts straight down at (0.5, 0.43) and alternates long and short points. The uneven scales,
    // 1.2 across and 0.55 down, flatten the star so that it lies over the top of the berry.
    const float a = kPi * 0.5f + kPi * 2.f * static_cast<float>(i) / 10.f;
    const float r = i % 2 == 0 ? 0.2f : 0.06f;
    calyx.push_back(vec2(0.5f, 0.32f) + vec2(std::cos(a) * r * 1.2f, std::sin(a) * r * 0.55f));
  }
  // Drawn before the calyx, which covers the stalk's lower end.
  StalkAt(p, {{0.5f, 0.3f}, {0.52f, 0.14f}}, Shade(pal.leaf, 0.85f));
  Part(p, Polygon(calyx, 0.008f), Solid(pal.leaf), Shade(pal.leaf, 0.4f));
  Shine(p, {0.36f, 0.48f}, {0.04f, 0.08f}, 25.f, 0.4f);
}

void Kiwi(Painter& p) {
  const FruitPalette& pal = FruitColors("kiwi");
  const vec2 c(0.5f, 0.5f);
  Part(p, Ellipse(c, {0.43f, 0.4f}), Ball(c, 0.42f, Mix(pal.skin, kWhite, 0.15f), pal.shade), Ink(pal));
  p.fill(Ellipse(c, {0.38f, 0.35f}), Radial(c, 0.36f, Mix(pal.flesh, eng::rgba8(230, 245, 160), 0.6f), pal.flesh));
  // Pale rays from 0.12 to 0.31 stay within the flesh, whose smaller radius is 0.35; the core
  // painted next fills the space inside them.
  for (int k = 0; k < 20; ++k) {
    const float a = 2.f * kPi * static_cast<float>(k) / 20.f;
    const vec2 d(std::cos(a), std::sin(a));
    p.fill(Stroke({c + d * 0.12f, c + d * 0.31f}, 0.012f), Solid(Alpha(eng::rgba8(220, 245, 160), 0.35f)));
  }
  p.fill(Ellipse(c, {0.1f, 0.08f}), Solid(eng::rgba8(250, 245, 215)));
  for (int k = 0; k < 18; ++k) {
    const float a = 2.f * kPi * static_cast<float>(k) / 18.f;
    // An even number of seeds lets the two distances alternate all the way round without two equal
    // neighbours where the circle closes. Even the inner seeds clear the core.
    const float r = k % 2 == 0 ? 0.165f : 0.2f;
    p.fill(Ellipse(c + vec2(std::cos(a), std::sin(a)) * r, {0.024f, 0.011f}, glm::degrees(a)), Solid(pal.accent));
  }
  Shine(p, {0.3f, 0.3f}, {0.06f, 0.03f}, -40.f, 0.3f);
}

void Peach(Painter& p) {
  const FruitPalette& pal = FruitColors("peach");
  StalkAt(p, {{0.5f, 0.28f}, {0.5f, 0.19f}}, pal.accent);
  const Shape body = Union(Circle({0.44f, 0.58f}, 0.33f), Circle({0.57f, 0.56f}, 0.33f));
  Part(p, body, Linear({0.25f, 0.85f}, {0.78f, 0.3f}, Mix(pal.skin, kWhite, 0.2f), pal.shade), Ink(pal));
  // The joined circles leave no line between the two halves, so the groove is painted on top of
  // the body.
  p.fill(Stroke({{0.5f, 0.27f}, {0.54f, 0.38f}, {0.56f, 0.5f}, {0.55f, 0.62f}}, 0.022f),
         Solid(Alpha(Shade(pal.shade, 0.75f), 0.6f)));
  LeafAt(p, {0.36f, 0.2f}, 0.13f, 25.f, pal);
  LeafAt(p, {0.62f, 0.18f}, 0.1f, -30.f, pal);
  Shine(p, {0.3f, 0.5f}, {0.05f, 0.09f}, 15.f, 0.4f);
}

void Grape(Painter& p) {
  const FruitPalette& pal = FruitColors("grape");
  StalkAt(p, {{0.5f, 0.3f}, {0.51f, 0.2f}, {0.55f, 0.1f}}, pal.accent);
  LeafAt(p, {0.67f, 0.17f}, 0.13f, -20.f, pal);
  const float r = 0.1f;
  // Rows of four, three, two and one, listed from the top so that lower grapes overlap upper ones.
  // Neighbours are 0.16 apart but 0.2 wide, which leaves no gaps within a row.
  const vec2 rows[] = {{0.27f, 0.37f}, {0.43f, 0.36f}, {0.59f, 0.36f}, {0.75f, 0.37f}, {0.35f, 0.52f},
                       {0.51f, 0.51f}, {0.67f, 0.52f}, {0.43f, 0.67f}, {0.59f, 0.67f}, {0.51f, 0.82f}};
  int k = 0;
  for (const vec2& at : rows) {
    // Hashing the running number varies the tint from grape to grape.
    const Color base = Mix(pal.skin, pal.shade, 0.3f + 0.3f * kit::Hash(++k));
    Part(p, Circle(at, r), Ball(at, r, Mix(base, eng::rgba8(210, 160, 235), 0.45f), Shade(base, 0.75f)), Ink(pal));
    p.fill(Circle(at + vec2(-0.035f, -0.035f), 0.022f), Solid(Alpha(kWhite, 0.55f)));
  }
}

void UnknownFruit(Painter& p) {
  const FruitPalette& pal = FruitColors("");
  Part(p, Circle({0.5f, 0.5f}, 0.4f), Ball({0.5f, 0.5f}, 0.4f, Mix(pal.skin, kWhite, 0.3f), pal.shade), Ink(pal));
  Shine(p, {0.35f, 0.35f}, {0.06f, 0.1f}, 35.f);
}

void DrawFruit(Painter& p, std::string_view id) {
  if (id == "apple") return Apple(p);
  if (id == "orange") return Orange(p);
  if (id == "lemon") return Lemon(p);
  if (id == "watermelon") return Watermelon(p);
  if (id == "strawberry") return Strawberry(p);
  if (id == "kiwi") return Kiwi(p);
  if (id == "peach") return Peach(p);
  if (id == "grape") return Grape(p);
  // An id with no picture of its own ends here as a plain ball, so a new fruit needs a line above
  // as well as its colours.
  UnknownFruit(p);
}

}  // namespace

eng::Bitmap FruitIcon(std::string_view fruitId, int size) {
  Painter p(size);
  DrawFruit(p, fruitId);
  return p.take();
}

eng::Bitmap BasketIcon(std::string_view fruitId, int size) {
  const Color wicker = eng::rgba8(222, 160, 90), wickerDark = eng::rgba8(150, 95, 45), ink = eng::rgba8(90, 55, 25);
  Painter p(size);
  // Handle behind the fruit.
  const Shape handle = Intersect(Ring({0.5f, 0.52f}, 0.38f, 0.055f), Box({0.f, 0.f}, {1.f, 0.52f}));
  // The handle is cut off flat at y 0.52; the rim, painted last from 0.49 to 0.59, hides the cut
  // ends.
  Part(p, handle, Solid(wickerDark), ink);
  // The heap: small copies of the fruit's own picture peeking over the rim.
  const int small = std::max(1, size * 9 / 20);
  // Painted once and stamped three times. At size 100 the copy is 45 pixels wide, and the lower
  // limit of 1 keeps a very small icon from asking for an empty picture.
  const eng::Bitmap fruit = FruitIcon(fruitId, small);
  // In pixels, as corners of the copies: at size 100 they are (8, 22), (48, 22) and (27, 18). The
  // middle one comes last and so lies in front, and the basket body covers their lower parts.
  const glm::ivec2 spots[] = {
      {size * 2 / 25, size * 11 / 50}, {size * 12 / 25 - 0, size * 11 / 50}, {size * 27 / 100, size * 9 / 50}};
  for (const glm::ivec2& at : spots) p.stamp(fruit, at);
  // The basket: a tapering body with woven bands, and a rim.
  const Shape body = Polygon({{0.13f, 0.54f}, {0.87f, 0.54f}, {0.77f, 0.88f}, {0.23f, 0.88f}}, 0.03f);
  Part(p, body, Linear({0.f, 0.54f}, {0.f, 0.9f}, wicker, wickerDark), ink);
  // The bands run the full width of the picture and rely on the clip to follow the tapering sides.
  for (float y : {0.64f, 0.73f, 0.82f})
    p.fill(Intersect(Stroke({{0.f, y}, {1.f, y}}, 0.018f), body), Solid(Alpha(ink, 0.45f)));
  for (int k = 0; k < 7; ++k) {
    // Uprights lean inward with the basket: the one at 0.2 on top ends at 0.26 at the bottom.
    const float x = 0.2f + 0.1f * static_cast<float>(k);
    p.fill(Intersect(Stroke({{x, 0.56f}, {0.5f + (x - 0.5f) * 0.8f, 0.9f}}, 0.012f), body), Solid(Alpha(ink, 0.3f)));
  }
  Part(p, Box({0.08f, 0.49f}, {0.92f, 0.59f}, 0.05f),
       Linear({0.f, 0.49f}, {0.f, 0.59f}, Mix(wicker, kWhite, 0.25f), wicker), ink);
  return p.take();
}

eng::Bitmap SlicerIcon(std::string_view skinId, int size) {
  const SlicerShape shape = SlicerOutline(skinId);
  // The largest possible slicer reaches 0.47 from the centre, leaving 0.03 at the edge for the
  // 0.018 rim. The scale is the same for all skins, so their relative sizes show.
  const float k = 0.47f / kSlicerMaxRadius;
  auto map = [k](glm::vec2 xz) { return vec2(0.5f + xz.x * k, 0.5f + xz.y * k); };
  std::vector<Shape> parts;
  for (const SlicerPart& part : shape.parts) {
    if (part.kind == SlicerPart::Kind::Band) {
      // Ring takes the outer radius and a width, so the band's inner radius is turned into a
      // thickness.
      parts.push_back(Ring({0.5f, 0.5f}, part.outer * k, (part.outer - part.inner) * k));
    } else {
      std::vector<vec2> points;
      for (const glm::vec2& q : part.polygon) points.push_back(map(q));
      parts.push_back(Polygon(std::move(points)));
    }
  }
  Painter p(size);
  // One dark rim round the whole silhouette first, so pieces do not outline each other.
  for (const Shape& s : parts) p.outline(s, 0.018f, eng::rgba8(40, 40, 52));
  // Exactly one shape was added per part, in order, so the same index finds the part's shade. Any
  // part skipped above would shift the shades.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const float shade = shape.parts[i].shade;
    const Color light{shade, shade, shade, 1.f};
    // The gradient's ends are fixed to the picture rather than the piece, so the light falls
    // across the whole slicer as one.
    p.fill(parts[i], Linear({0.15f, 0.1f}, {0.85f, 0.9f}, light, Shade(light, 0.72f)));
  }
  return p.take();
}

eng::Bitmap CoinIcon(int size) {
  const Color gold = eng::rgba8(255, 205, 50), deep = eng::rgba8(215, 140, 20), ink = eng::rgba8(140, 80, 10);
  Painter p(size);
  const vec2 c(0.5f, 0.5f);
  Part(p, Circle(c, 0.44f), Linear({0.2f, 0.1f}, {0.8f, 0.9f}, Mix(gold, kWhite, 0.3f), deep), ink);
  // This gradient runs from dark to light, against the rim's, so the face looks sunken. The next
  // disc leaves only a 0.03 band of it showing.
  p.fill(Circle(c, 0.34f), Linear({0.2f, 0.1f}, {0.8f, 0.9f}, deep, gold));
  p.fill(Circle(c, 0.31f), Linear({0.2f, 0.1f}, {0.8f, 0.9f}, Mix(gold, kWhite, 0.2f), gold));
  std::vector<vec2> star;
  for (int i = 0; i < 10; ++i) {
    // With y down, minus 90 degrees points the first tip upward; the steps are 36 degrees.
    const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
    const float r = i % 2 == 0 ? 0.2f : 0.085f;
    star.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
  }
  // An embossed star: a light edge above, the star itself a shade deeper.
  p.fill(Polygon(star, 0.01f), Solid(Alpha(kWhite, 0.6f)));
  std::vector<vec2> lower = star;
  // The small shift down and to the right leaves a sliver of the white star showing along its
  // upper left edges.
  for (vec2& q : lower) q += vec2(0.008f, 0.012f);
  p.fill(Polygon(lower, 0.01f), Solid(deep));
  Shine(p, {0.33f, 0.28f}, {0.1f, 0.04f}, -40.f, 0.55f);
  return p.take();
}

eng::Bitmap LockIcon(int size) {
  const Color steel = eng::rgba8(205, 210, 222), steelDark = eng::rgba8(120, 126, 140);
  const Color gold = eng::rgba8(255, 196, 45), goldDark = eng::rgba8(210, 130, 20), ink = eng::rgba8(60, 45, 30);
  Painter p(size);
  std::vector<vec2> shackle = {{0.3f, 0.55f}};
  for (int i = 0; i <= 12; ++i) {
    // From half a turn to a full turn is the upper half of the circle when y points down. The 13
    // points run from (0.3, 0.38) over the top at 0.18 to (0.7, 0.38), joining the two straight
    // legs.
    const float a = kPi + kPi * static_cast<float>(i) / 12.f;
    shackle.push_back(vec2(0.5f, 0.38f) + vec2(std::cos(a), std::sin(a)) * 0.2f);
  }
  shackle.push_back({0.7f, 0.55f});
  Part(p, Stroke(shackle, 0.085f), Linear({0.3f, 0.1f}, {0.7f, 0.5f}, steel, steelDark), ink);
  // The body starts at 0.46 and is painted over the shackle, hiding its feet at 0.55.
  Part(p, Box({0.18f, 0.46f}, {0.82f, 0.9f}, 0.08f),
       Linear({0.f, 0.46f}, {0.f, 0.9f}, Mix(gold, kWhite, 0.2f), goldDark), ink);
  p.fill(Box({0.24f, 0.5f}, {0.76f, 0.54f}, 0.02f), Solid(Alpha(kWhite, 0.4f)));
  p.fill(Union(Circle({0.5f, 0.63f}, 0.055f),
               Polygon({{0.47f, 0.65f}, {0.53f, 0.65f}, {0.56f, 0.79f}, {0.44f, 0.79f}}, 0.01f)),
         Solid(ink));
  return p.take();
}

eng::Bitmap VideoIcon(int size) {
  const Color top = eng::rgba8(255, 95, 90), bottom = eng::rgba8(215, 30, 80), ink = eng::rgba8(110, 15, 40);
  Painter p(size);
  Part(p, Box({0.06f, 0.17f}, {0.94f, 0.83f}, 0.17f), Linear({0.f, 0.17f}, {0.f, 0.83f}, top, bottom), ink);
  p.fill(Box({0.12f, 0.21f}, {0.88f, 0.33f}, 0.08f), Solid(Alpha(kWhite, 0.25f)));
  const Shape play = Polygon({{0.41f, 0.35f}, {0.41f, 0.65f}, {0.67f, 0.5f}}, 0.035f);
  p.fill(play, Solid(Alpha(ink, 0.5f)));
  // The same triangle 0.015 higher, so the darker one beneath shows as a shadow along the lower
  // edge.
  std::vector<vec2> raised = {{0.41f, 0.335f}, {0.41f, 0.635f}, {0.67f, 0.485f}};
  p.fill(Polygon(raised, 0.035f), Solid(kWhite));
  return p.take();
}

eng::Bitmap HandIcon(int size) {
  const Color skin = eng::rgba8(255, 255, 255), shade = eng::rgba8(214, 206, 226), ink = eng::rgba8(52, 20, 66);
  Painter p(size);
  // The press under the fingertip.
  p.fill(Ring({0.44f, 0.16f}, 0.14f, 0.035f), Solid(eng::rgba8(255, 204, 51, 220)));
  const Shape finger = Stroke({{0.44f, 0.17f}, {0.44f, 0.56f}}, 0.15f);
  const Shape knuckles =
      Union(Union(Circle({0.57f, 0.52f}, 0.075f), Circle({0.68f, 0.56f}, 0.07f)), Circle({0.77f, 0.62f}, 0.065f));
  const Shape palm = Box({0.33f, 0.5f}, {0.82f, 0.9f}, 0.12f);
  const Shape thumb = Stroke({{0.38f, 0.72f}, {0.24f, 0.56f}}, 0.13f);
  // One joined shape gets a single outline round the whole hand; the lines between the fingers are
  // therefore added as creases afterwards.
  const Shape hand = Union(Union(finger, knuckles), Union(palm, thumb));
  Part(p, hand, Linear({0.f, 0.2f}, {0.f, 0.9f}, skin, shade), ink);
  // Creases between the folded fingers and along the thumb.
  for (const std::vector<vec2>& crease :
       {std::vector<vec2>{{0.62f, 0.5f}, {0.63f, 0.6f}}, std::vector<vec2>{{0.72f, 0.55f}, {0.73f, 0.64f}},
        std::vector<vec2>{{0.33f, 0.66f}, {0.4f, 0.74f}}})
    p.fill(Stroke(crease, 0.018f), Solid(Alpha(ink, 0.5f)));
  // The nail.
  p.fill(Box({0.405f, 0.16f}, {0.475f, 0.25f}, 0.03f), Solid(Alpha(shade, 0.9f)));
  return p.take();
}

}  // namespace Kelu
