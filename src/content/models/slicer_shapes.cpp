/*
 * Builds the flat outline of a slicer skin from its id, as a list of rings and polygons laid out
 * round the origin. One builder per skin starts with a ring at the inner radius, then repeats a
 * feature at equal angles and adds any dark accents. Features start slightly inside the ring's
 * outer edge, so the separate parts overlap and read as one solid piece. Nothing is cached: each
 * call computes a fresh shape that the caller owns.
 */
#include "content/models/slicer_shapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace Kelu {
namespace {
using glm::vec2;
using Kind = SlicerPart::Kind;

constexpr float kTau = glm::two_pi<float>();
constexpr float kIn = kSlicerInnerRadius;

vec2 Polar(float r, float angle) { return {r * std::cos(angle), r * std::sin(angle)}; }

// Local (along the radius, across it) points of a feature turned to `angle`.
std::vector<vec2> Radial(float angle, const std::vector<vec2>& local) {
  // d points outward and t is d turned a quarter turn toward growing angles. At a quarter turn d
  // is (0, 1) and t is (-1, 0), so the local point (0.6, 0.03) lands at (-0.03, 0.6).
  const vec2 d(std::cos(angle), std::sin(angle)), t(-std::sin(angle), std::cos(angle));
  std::vector<vec2> out;
  out.reserve(local.size());
  for (const vec2& p : local) out.push_back(d * p.x + t * p.y);
  return out;
}

float Step(int i, int count) { return kTau * static_cast<float>(i) / static_cast<float>(count); }

SlicerPart Band(float inner, float outer, float shade = 1.f, float thickness = 1.f, float lift = 0.f) {
  SlicerPart p;
  p.kind = Kind::Band;
  p.inner = inner;
  p.outer = outer;
  p.shade = shade;
  p.thickness = thickness;
  p.lift = lift;
  return p;
}

SlicerPart Poly(std::vector<vec2> outline, float shade = 1.f, float thickness = 1.f, float dome = 0.f,
                float lift = 0.f) {
  SlicerPart p;
  p.kind = Kind::Polygon;
  p.polygon = std::move(outline);
  p.shade = shade;
  p.thickness = thickness;
  p.dome = dome;
  p.lift = lift;
  return p;
}

// The first point is not repeated at the end; the outline closes from the last point back to it.
std::vector<vec2> Circle(vec2 centre, float radius, int points) {
  std::vector<vec2> out;
  for (int i = 0; i < points; ++i) out.push_back(centre + Polar(radius, Step(i, points)));
  return out;
}

// Quadratic curve from a (t = 0) to b (t = 1). It is pulled toward c without reaching it: at t =
// 0.5 it is a quarter a, half c and a quarter b.
vec2 Bezier(vec2 a, vec2 c, vec2 b, float t) {
  return a * (1.f - t) * (1.f - t) + c * (2.f * t * (1.f - t)) + b * t * t;
}

// The accent's lift puts its top at 0.044 against the ring's 0.04. With equal tops the two faces
// would share a plane and flicker.
SlicerShape Ring() {
  SlicerShape s;
  s.height = 0.08f;
  s.parts.push_back(Band(kIn, 0.545f));
  // A dark groove round the middle of the top.
  s.parts.push_back(Band(0.493f, 0.512f, 0.45f, 1.f, 0.004f));
  return s;
}

SlicerShape Saw() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.515f));
  const int teeth = 24;
  const float d = kTau / teeth;
  for (int i = 0; i < teeth; ++i) {
    // The tip sits at 85% of the tooth's step instead of the middle, which gives one long edge and
    // one steep one. Neighbours share a base corner, so no gap shows between teeth.
    const float a = Step(i, teeth);
    // Hooked teeth, leaning the way the slicer spins.
    s.parts.push_back(Poly({Polar(0.505f, a), Polar(0.605f, a + d * 0.85f), Polar(0.505f, a + d)}, 0.9f, 0.7f));
  }
  s.parts.push_back(Band(0.472f, 0.49f, 0.4f, 1.f, 0.004f));
  return s;
}

SlicerShape Crescent() {
  SlicerShape s;
  s.height = 0.07f;
  s.parts.push_back(Band(kIn, 0.51f));
  // Sickle blades: each grows out of the ring and sweeps round to a sharp horn.
  const int blades = 3;
  // Must stay below the spacing of a third of a turn, about 2.09, or each blade would run into the
  // next one's root.
  const float span = 1.75f;  // radians each blade covers
  for (int i = 0; i < blades; ++i) {
    const float a0 = Step(i, blades);
    std::vector<vec2> outline;
    const int samples = 12;
    // Outer edge, root to horn. The power below 1 makes it swell early: halfway along, the radius
    // is already about 0.61 of the final 0.64.
    for (int k = 0; k <= samples; ++k) {
      const float u = static_cast<float>(k) / samples;
      outline.push_back(
          Polar(0.5f + 0.14f * std::pow(std::max(0.f, std::sin(glm::half_pi<float>() * u)), 0.7f), a0 + span * u));
    }
    // Inner edge, walked back to the root. The cube keeps it near the ring, about 0.52 at halfway,
    // until it meets the outer edge at 0.64. It starts one sample short because the horn point is
    // already in the outline.
    for (int k = samples - 1; k >= 0; --k) {
      const float u = static_cast<float>(k) / samples;
      outline.push_back(Polar(0.5f + 0.14f * u * u * u, a0 + span * u));
    }
    s.parts.push_back(Poly(std::move(outline), 0.92f, 0.75f));
  }
  return s;
}

SlicerShape Star() {
  SlicerShape s;
  s.height = 0.07f;
  s.parts.push_back(Band(kIn, 0.5f));
  const int points = 8;
  // Half the angle between points, so neighbouring points meet at their base corners.
  const float half = kTau / points * 0.5f;
  for (int i = 0; i < points; ++i) {
    const float a = Step(i, points);
    s.parts.push_back(Poly({Polar(0.49f, a - half), Polar(0.625f, a), Polar(0.49f, a + half)}, 1.f, 0.8f, 0.02f));
  }
  return s;
}

SlicerShape Gear() {
  SlicerShape s;
  s.height = 0.08f;
  s.parts.push_back(Band(kIn, 0.55f, 0.95f));
  const int teeth = 14;
  for (int i = 0; i < teeth; ++i) {
    const float a = Step(i, teeth);
    s.parts.push_back(Poly(Radial(a, {{0.54f, -0.05f}, {0.6f, -0.032f}, {0.6f, 0.032f}, {0.54f, 0.05f}}), 0.95f));
  }
  // Bolt heads round the rim, dark.
  const int bolts = 7;
  // Seven bolts for fourteen teeth put one at every second gap. Teeth are about 0.45 radians
  // apart, so the 0.2 offset lands a bolt near the middle of a gap.
  for (int i = 0; i < bolts; ++i)
    s.parts.push_back(Poly(Circle(Polar(0.505f, Step(i, bolts) + 0.2f), 0.018f, 8), 0.35f, 1.f, 0.f, 0.004f));
  return s;
}

SlicerShape Shuriken() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.5f));
  // Four broad points with hollow curved sides, as a throwing star.
  const int blades = 4;
  const float half = kTau / blades * 0.5f;
  for (int i = 0; i < blades; ++i) {
    const float a = Step(i, blades);
    const vec2 b0 = Polar(0.49f, a - half), tip = Polar(0.645f, a), b1 = Polar(0.49f, a + half);
    const vec2 c0 = Polar(0.53f, a - 0.18f), c1 = Polar(0.53f, a + 0.18f);
    std::vector<vec2> outline;
    const int samples = 7;
    // Both loops stop before t = 1, so the tip enters once, as the start of the second curve, and
    // b1 is added by hand.
    for (int k = 0; k < samples; ++k) outline.push_back(Bezier(b0, c0, tip, static_cast<float>(k) / samples));
    for (int k = 0; k < samples; ++k) outline.push_back(Bezier(tip, c1, b1, static_cast<float>(k) / samples));
    outline.push_back(b1);
    // Bends the closing edge outward under the ring. A straight line from b1 back to b0 would pass
    // about 0.35 from the centre, far across the open middle.
    outline.push_back(Polar(0.47f, a));
    s.parts.push_back(Poly(std::move(outline), 0.93f, 0.75f, 0.f));
  }
  // A dark rivet at the root of every point.
  for (int i = 0; i < blades; ++i)
    s.parts.push_back(Poly(Circle(Polar(0.515f, Step(i, blades)), 0.016f, 8), 0.3f, 1.f, 0.f, 0.004f));
  return s;
}

SlicerShape Twin() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.5f, 0.9f));
  s.parts.push_back(Band(0.56f, 0.61f));
  const int bridges = 8;
  // Bridges run from 0.49 to 0.57 to overlap both rings by 0.01, across the open gap from 0.5 to
  // 0.56. At 0.7 thickness their tops stay below the rings' tops.
  for (int i = 0; i < bridges; ++i)
    s.parts.push_back(Poly(Radial(Step(i, bridges), {{0.49f, -0.02f}, {0.57f, -0.02f}, {0.57f, 0.02f}, {0.49f, 0.02f}}),
                           0.55f, 0.7f));
  return s;
}

SlicerShape Diamond() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.505f, 0.9f));
  const int gems = 8;
  // A kite, widest at radius 0.54, whose inner corner is hidden in the ring. The dome raises the
  // top into facets.
  for (int i = 0; i < gems; ++i)
    s.parts.push_back(
        Poly(Radial(Step(i, gems), {{0.47f, 0.f}, {0.54f, -0.095f}, {0.64f, 0.f}, {0.54f, 0.095f}}), 1.f, 0.9f, 0.04f));
  return s;
}

SlicerShape Flower() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.5f));
  // Rounded lobes that meet at the base: a scalloped flower outline.
  const int petals = 8;
  const float half = kTau / petals * 0.5f;
  for (int i = 0; i < petals; ++i) {
    const float a = Step(i, petals);
    std::vector<vec2> outline = {Polar(0.49f, a + half)};
    const int samples = 10;
    for (int k = 0; k <= samples; ++k) {
      const float u = 1.f - 2.f * static_cast<float>(k) / samples;  // +1 .. -1 across the petal
      // At the petal's ends the cosine can round to just below zero, and a fractional power of a
      // negative number is NaN, hence the clamp. The radius runs from 0.525 at the ends to 0.625
      // in the middle.
      const float bulge = std::pow(std::max(0.f, std::cos(glm::half_pi<float>() * u)), 0.6f);
      outline.push_back(Polar(0.525f + 0.1f * bulge, a + half * u));
    }
    outline.push_back(Polar(0.49f, a - half));
    // Alternating shades need an even petal count, or the last and first petals would match.
    s.parts.push_back(Poly(std::move(outline), i % 2 == 0 ? 1.f : 0.84f, 0.8f, 0.015f));
  }
  // Dark pollen dots between the petals, on the ring.
  for (int i = 0; i < petals; ++i)
    s.parts.push_back(
        Poly(Circle(Polar(0.48f, Step(i, petals) + kTau / petals * 0.5f), 0.013f, 8), 0.4f, 1.f, 0.f, 0.004f));
  return s;
}

SlicerShape Trident() {
  SlicerShape s;
  s.height = 0.06f;
  s.parts.push_back(Band(kIn, 0.5f));
  const int forks = 6;
  // The points walk once round the fork, out along one side and back along its mirror image. The
  // order matters, since the outline is concave and a swapped pair would make it cross itself.
  for (int i = 0; i < forks; ++i)
    s.parts.push_back(Poly(Radial(Step(i, forks), {{0.49f, -0.03f},
                                                   {0.525f, -0.03f},
                                                   {0.525f, -0.115f},
                                                   {0.625f, -0.128f},
                                                   {0.565f, -0.075f},
                                                   {0.565f, -0.03f},
                                                   {0.645f, 0.f},
                                                   {0.565f, 0.03f},
                                                   {0.565f, 0.075f},
                                                   {0.625f, 0.128f},
                                                   {0.525f, 0.115f},
                                                   {0.525f, 0.03f},
                                                   {0.49f, 0.03f}}),
                           0.93f, 0.75f));
  s.parts.push_back(Band(0.472f, 0.488f, 0.45f, 1.f, 0.004f));
  return s;
}

}  // namespace

// Ids are compared exactly, case included. The plain ring has no test of its own and comes from
// the fallback, so a new skin without a line here also shows as the plain ring.
SlicerShape SlicerOutline(std::string_view skinId) {
  if (skinId == "saw") return Saw();
  if (skinId == "crescent") return Crescent();
  if (skinId == "star") return Star();
  if (skinId == "gear") return Gear();
  if (skinId == "shuriken") return Shuriken();
  if (skinId == "twin") return Twin();
  if (skinId == "diamond") return Diamond();
  if (skinId == "flower") return Flower();
  if (skinId == "trident") return Trident();
  return Ring();
}

}  // namespace Kelu
