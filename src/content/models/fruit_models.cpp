#include "content/models/fruit_models.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/models/fruit_palette.h"
#include "platform/render/mesh_kit.h"

namespace Kelu {
namespace kit = eng::meshkit;
namespace {
using eng::Color;
using eng::MeshData;
using glm::vec3;
using kit::Mix;
using kit::ProfilePoint;
using kit::Shade;

constexpr float kPi = glm::pi<float>();

// The detail of the model being built: the low one has about half the triangles, for fruit
// that covers few pixels. Per thread, since pictures of fruit may be made beside the game.
thread_local FruitDetail tDetail = FruitDetail::Full;

// A lathe at the model's detail: fewer segments round, every other inner profile point.
MeshData DetailedLathe(const std::vector<ProfilePoint>& profile, int segments, const kit::LatheColor& color,
                       const kit::LatheShape& shape = nullptr, float twist = 0.f) {
  if (tDetail == FruitDetail::Full || profile.size() < 5) return kit::Lathe(profile, segments, color, shape, twist);
  std::vector<ProfilePoint> thin;
  for (std::size_t j = 0; j < profile.size(); ++j)
    if (j % 2 == 0 || j + 1 == profile.size()) thin.push_back(profile[j]);
  // A multiple of four keeps the silhouette's width seen from the front and from the side.
  const int fewer = std::max(8, (segments * 2 / 3 + 3) / 4 * 4);
  return kit::Lathe(thin, std::min(segments, fewer), color, shape, twist);
}

glm::mat4 Move(vec3 to) { return glm::translate(glm::mat4(1.f), to); }
glm::mat4 Turn(float degrees, vec3 axis) { return glm::rotate(glm::mat4(1.f), glm::radians(degrees), axis); }

// A sphere-like profile from pole to pole: `rings` rings between, radius r, half-height h.
std::vector<ProfilePoint> Round(int rings, float r, float h, float yOffset = 0.f) {
  std::vector<ProfilePoint> p;
  for (int k = 0; k <= rings + 1; ++k) {
    const float phi = -kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(rings + 1);
    const bool pole = k == 0 || k == rings + 1;
    p.push_back({pole ? 0.f : std::cos(phi) * r, std::sin(phi) * h + yOffset});
  }
  return p;
}

// A short tapered stalk from the origin up along +y.
MeshData Stalk(float length, float radius, Color color) {
  return kit::Lathe({{radius, 0.f}, {radius * 0.7f, length * 0.85f}, {0.f, length}}, 4,
                    [&](float, float along) { return Shade(color, 1.f - 0.25f * along); });
}

// Light from above and slightly to the front: shade the lower part of a skin a little.
Color SkinAt(const FruitPalette& pal, float along, float angle, int key, float jitter) {
  Color c = Mix(pal.shade, pal.skin, 0.35f + along * 1.2f);
  const float j = 1.f + jitter * kit::Hash(key);
  c = Shade(c, j);
  // A soft highlight on the show side.
  const float facing = std::max(0.f, std::cos(angle - 0.6f)) * std::max(0.f, 1.f - std::abs(along - 0.7f) * 2.5f);
  const Color highlight(vec3(c) * 0.5f + vec3(0.5f), c.a);
  return Mix(c, highlight, facing * 0.35f);
}

MeshData Apple() {
  const FruitPalette& pal = FruitColors("apple");
  int key = 0;
  MeshData m = DetailedLathe(
      {{0.f, -0.07f},
       {0.03f, -0.086f},
       {0.062f, -0.08f},
       {0.088f, -0.054f},
       {0.102f, -0.014f},
       {0.105f, 0.026f},
       {0.092f, 0.062f},
       {0.06f, 0.085f},
       {0.022f, 0.079f},
       {0.f, 0.058f}},
      10,
      [&](float a, float along) {
        Color c = SkinAt(pal, along, a, ++key, 0.06f);
        // Yellowish streaks round the stem, as on a ripe apple.
        if (along > 0.8f) c = Mix(c, eng::rgba8(235, 120, 40), (along - 0.8f) * 2.5f);
        return c;
      },
      nullptr, 0.5f);
  m.append(Stalk(0.05f, 0.008f, pal.accent), Move({0.f, 0.055f, 0.f}) * Turn(-14.f, {0.f, 0.f, 1.f}));
  m.append(kit::Leaf(0.07f, 0.04f, Shade(pal.leaf, 0.8f), pal.leaf),
           Move({0.008f, 0.088f, 0.f}) * Turn(-25.f, {0.f, 1.f, 0.f}) * Turn(-62.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Orange() {
  const FruitPalette& pal = FruitColors("orange");
  int key = 0;
  MeshData m = DetailedLathe(
      Round(7, 0.1f, 0.094f), 12,
      [&](float a, float along) {
        if (along >= 1.f) return pal.accent;  // the stem button
        // Strong per-vertex jitter makes the peel look pitted.
        Color c = SkinAt(pal, along, a, ++key, 0.1f);
        return c;
      },
      nullptr, 0.5f);
  m.append(kit::Leaf(0.065f, 0.036f, Shade(pal.leaf, 0.75f), pal.leaf),
           Move({0.f, 0.09f, 0.f}) * Turn(40.f, {0.f, 1.f, 0.f}) * Turn(-68.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Lemon() {
  const FruitPalette& pal = FruitColors("lemon");
  int key = 0;
  MeshData body = DetailedLathe(
      {{0.f, -0.108f},
       {0.012f, -0.096f},
       {0.036f, -0.08f},
       {0.058f, -0.05f},
       {0.068f, -0.014f},
       {0.068f, 0.018f},
       {0.058f, 0.052f},
       {0.036f, 0.082f},
       {0.012f, 0.098f},
       {0.f, 0.11f}},
      10,
      [&](float, float along) {
        const float tip = std::abs(along - 0.5f) * 2.f;
        Color c = Shade(pal.skin, 1.f + 0.05f * kit::Hash(++key));
        return Mix(c, pal.accent, tip * tip * 0.8f);
      },
      nullptr, 0.5f);
  // Lying across the ring at a slant, so neighbours in a ring stay apart as single lemons.
  MeshData m;
  m.append(body, Turn(-35.f, {1.f, 0.f, 0.f}) * Turn(90.f, {1.f, 0.f, 0.f}));
  // Shade the underside: the lathe's colour ran along the axis, so darken by height here.
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const float low = std::clamp(-m.positions[i].y / 0.08f, 0.f, 1.f);
    m.colors[i] = Mix(m.colors[i], pal.shade, low * 0.6f);
  }
  m.append(kit::Leaf(0.06f, 0.034f, Shade(pal.leaf, 0.8f), pal.leaf),
           Move({0.f, 0.085f, 0.05f}) * Turn(-20.f, {1.f, 0.f, 0.f}) * Turn(-25.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Watermelon() {
  // A half-moon slice standing on its rind, the cut face towards +x.
  const FruitPalette& pal = FruitColors("watermelon");
  const float t = 0.026f, r = 0.116f, yc = 0.045f;
  const int arc = 8;
  const Color red = pal.flesh, white = eng::rgba8(225, 245, 190), green = pal.skin, dark = pal.shade;
  auto onArc = [&](int i, float f, float x) {
    const float a = kPi + kPi * static_cast<float>(i) / static_cast<float>(arc);
    return vec3(x, yc + std::sin(a) * r * f, std::cos(a) * r * f);
  };
  MeshData m;
  // Cut faces: front with the rind bands, back plainer.
  for (float side : {1.f, -1.f}) {
    const vec3 n(side, 0.f, 0.f);
    const float x = t * side;
    const uint32_t c = m.addVertex({x, yc, 0.f}, n, Shade(red, 1.05f));
    const std::vector<std::pair<float, Color>> rings =
        side > 0.f ? std::vector<std::pair<float, Color>>{{0.6f, red}, {0.8f, red}, {0.87f, white}, {1.f, green}}
                   : std::vector<std::pair<float, Color>>{{0.82f, red}, {1.f, green}};
    const auto first = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= arc; ++i)
      for (const auto& [f, col] : rings) m.addVertex(onArc(i, f, x), n, col);
    const auto per = static_cast<uint32_t>(rings.size());
    for (uint32_t i = 0; i < static_cast<uint32_t>(arc); ++i) {
      const uint32_t a = first + i * per, b = first + (i + 1) * per;
      m.addTriangle(c, a, b);
      for (uint32_t k = 0; k + 1 < per; ++k) {
        m.addTriangle(a + k, a + k + 1, b + k + 1);
        m.addTriangle(a + k, b + k + 1, b + k);
      }
    }
  }
  // Seeds: small dark drops on the front face pointing to the centre.
  for (int k = 0; k < 5; ++k) {
    const float a = kPi + kPi * (static_cast<float>(k) + 0.5f) / 5.f;
    const float f = k % 2 == 0 ? 0.52f : 0.64f;
    const vec3 dir(0.f, std::sin(a), std::cos(a)), side(0.f, -std::cos(a), std::sin(a));
    const vec3 p = vec3(t + 0.002f, yc, 0.f) + dir * (r * f);
    const vec3 n(1.f, 0.f, 0.f);
    const uint32_t i = m.addVertex(p - dir * 0.016f, n, pal.accent);
    m.addVertex(p + side * 0.007f, n, pal.accent);
    m.addVertex(p - side * 0.007f, n, pal.accent);
    m.addTriangle(i, i + 1, i + 2);
  }
  // The rind round the arc.
  const auto rind = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= arc; ++i) {
    const vec3 p = onArc(i, 1.f, 0.f);
    const vec3 n = glm::normalize(vec3(0.f, p.y - yc, p.z));
    m.addVertex(onArc(i, 1.f, t), n, green);
    m.addVertex(onArc(i, 1.f, -t), n, dark);
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(arc); ++i) {
    const uint32_t a = rind + 2 * i, b = a + 2;
    m.addTriangle(a, a + 1, b + 1);
    m.addTriangle(a, b + 1, b);
  }
  // The flat top, red between two strips of rind.
  const auto top = static_cast<uint32_t>(m.positions.size());
  const float zs[4] = {-r, -r * 0.86f, r * 0.86f, r};
  const Color cs[4] = {green, red, red, green};
  for (int i = 0; i < 4; ++i) {
    m.addVertex({t, yc, zs[i]}, {0.f, 1.f, 0.f}, cs[i]);
    m.addVertex({-t, yc, zs[i]}, {0.f, 1.f, 0.f}, cs[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t a = top + 2 * i, b = a + 2;
    m.addTriangle(a, a + 1, b + 1);
    m.addTriangle(a, b + 1, b);
  }
  m.orientToNormals();
  return m;
}

MeshData Strawberry() {
  const FruitPalette& pal = FruitColors("strawberry");
  const std::vector<ProfilePoint> profile = {{0.f, -0.1f},     {0.03f, -0.082f}, {0.058f, -0.048f}, {0.079f, -0.008f},
                                             {0.087f, 0.028f}, {0.072f, 0.056f}, {0.036f, 0.07f},   {0.f, 0.073f}};
  const int segments = 8;
  int key = 0;
  MeshData m = DetailedLathe(
      profile, segments,
      [&](float a, float along) {
        Color c = SkinAt(pal, std::min(along * 1.2f, 1.f), a, ++key, 0.05f);
        return along > 0.85f ? Mix(c, pal.flesh, 0.5f) : c;
      },
      nullptr, 0.5f);
  // Seeds: small pale drops set into the skin between the rings.
  for (std::size_t j = 1; j + 3 < profile.size(); ++j) {
    const ProfilePoint p0 = profile[j], p1 = profile[j + 1];
    const float r = (p0.radius + p1.radius) * 0.5f, y = (p0.y + p1.y) * 0.5f;
    const glm::vec2 along2 = glm::normalize(glm::vec2(p1.radius - p0.radius, p1.y - p0.y));
    const int count = j == 1 ? 2 : 4;
    for (int k = 0; k < count; ++k) {
      const float a =
          2.f * kPi * (static_cast<float>(k) + 0.5f * static_cast<float>(j % 2)) / static_cast<float>(count) + 0.4f;
      const vec3 radial(std::cos(a), 0.f, std::sin(a)), around(-std::sin(a), 0.f, std::cos(a));
      const vec3 up = radial * along2.x + vec3(0.f, along2.y, 0.f);
      const vec3 n = glm::normalize(radial * along2.y - vec3(0.f, along2.x, 0.f));
      const vec3 c = radial * r + vec3(0.f, y, 0.f) + n * 0.003f;
      const uint32_t i = m.addVertex(c + up * 0.009f, n, pal.accent);
      m.addVertex(c - up * 0.005f + around * 0.005f, n, pal.accent);
      m.addVertex(c - up * 0.005f - around * 0.005f, n, pal.accent);
      m.addTriangle(i, i + 1, i + 2);
    }
  }
  // The green calyx: a five-pointed star of sepals drooping over the shoulders.
  const int points = 5;
  for (float side : {1.f, -1.f}) {
    const vec3 n(0.f, side, 0.f);
    const uint32_t c = m.addVertex({0.f, 0.084f, 0.f}, n, Shade(pal.leaf, 0.8f));
    for (int i = 0; i < points * 2; ++i) {
      const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(points * 2);
      const bool tip = i % 2 == 0;
      const float r = tip ? 0.078f : 0.03f;
      m.addVertex({std::cos(a) * r, tip ? 0.042f : 0.074f, std::sin(a) * r}, n,
                  tip ? pal.leaf : Shade(pal.leaf, 0.85f));
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(points * 2); ++i)
      m.addTriangle(c, c + 1 + i, c + 1 + (i + 1) % static_cast<uint32_t>(points * 2));
  }
  m.orientToNormals();
  return m;
}

MeshData Kiwi() {
  // A kiwi cut in half, the green face towards +x and the furry brown back in the pipe.
  const FruitPalette& pal = FruitColors("kiwi");
  const int segments = 12;
  const float face = 0.022f, radius = 0.094f;
  int key = 0;
  MeshData half;
  half.append(kit::Lathe({{0.f, -0.066f}, {0.047f, -0.056f}, {0.077f, -0.034f}, {0.093f, -0.006f}, {radius, face}},
                         segments, [&](float, float along) {
                           return Shade(Mix(pal.shade, pal.skin, 0.4f + along * 0.6f), 1.f + 0.12f * kit::Hash(++key));
                         }));
  // The cut face: pale core, a ring of dark seeds, green flesh with a brown rim.
  const vec3 n(0.f, 1.f, 0.f);
  const Color core = eng::rgba8(245, 240, 200), pale = eng::rgba8(215, 230, 140), seed = pal.accent;
  const Color green = pal.flesh, light = Mix(pal.flesh, eng::rgba8(200, 240, 120), 0.4f);
  const uint32_t c = half.addVertex({0.f, face, 0.f}, n, core);
  const float rings[5] = {0.22f, 0.42f, 0.58f, 0.9f, 1.f};
  for (int i = 0; i < segments; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const vec3 dir(std::cos(a), 0.f, std::sin(a));
    for (int k = 0; k < 5; ++k) {
      Color col = k == 0 ? pale : k == 1 ? (i % 2 == 0 ? seed : green) : k == 2 ? green : k == 3 ? light : pal.skin;
      half.addVertex(dir * (radius * rings[k]) + vec3(0.f, face, 0.f), n, col);
    }
  }
  const auto seg = static_cast<uint32_t>(segments);
  for (uint32_t i = 0; i < seg; ++i) {
    const uint32_t a = c + 1 + i * 5, b = c + 1 + ((i + 1) % seg) * 5;
    half.addTriangle(c, a, b);
    for (uint32_t k = 0; k < 4; ++k) {
      half.addTriangle(a + k, a + k + 1, b + k + 1);
      half.addTriangle(a + k, b + k + 1, b + k);
    }
  }
  half.orientToNormals();
  // Axis from +y to +x, pushed out so the face stands proud of the pipe; slightly oval.
  MeshData m;
  m.append(half,
           Move({0.02f, 0.f, 0.f}) * glm::scale(glm::mat4(1.f), {1.f, 0.9f, 1.08f}) * Turn(-90.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Peach() {
  const FruitPalette& pal = FruitColors("peach");
  const std::vector<ProfilePoint> profile = {{0.f, -0.088f},   {0.046f, -0.082f}, {0.08f, -0.058f},
                                             {0.099f, -0.02f}, {0.1f, 0.018f},    {0.088f, 0.055f},
                                             {0.058f, 0.082f}, {0.024f, 0.094f},  {0.f, 0.09f}};
  int key = 0;
  MeshData m = DetailedLathe(
      profile, 12,
      [&](float a, float along) {
        // Blush on the sunny side and the shoulders.
        const float blush = std::clamp(0.55f * std::cos(a - 0.5f) + 0.45f * along, 0.f, 1.f);
        Color c = Mix(pal.skin, pal.shade, blush * 0.85f);
        if (std::abs(std::remainder(a, 2.f * kPi)) < 0.05f && along > 0.1f && along < 0.95f)
          c = Mix(c, eng::rgba8(190, 60, 60), 0.55f);
        return Shade(c, 1.f + 0.03f * kit::Hash(++key));
      },
      // The crease down the show side.
      [](float a, float along) {
        const float d = std::remainder(a, 2.f * kPi);
        return 1.f - 0.2f * std::exp(-(d * d) / 0.09f) * std::sqrt(std::max(0.f, std::sin(kPi * along)));
      });
  m.append(Stalk(0.018f, 0.007f, pal.accent), Move({0.f, 0.086f, 0.f}));
  m.append(kit::Leaf(0.075f, 0.042f, Shade(pal.leaf, 0.8f), pal.leaf),
           Move({-0.005f, 0.098f, 0.f}) * Turn(-30.f, {0.f, 1.f, 0.f}) * Turn(70.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Grape() {
  const FruitPalette& pal = FruitColors("grape");
  // A small bunch: rows of 3, 2 and 1 with one berry in front.
  const vec3 berries[] = {{0.f, 0.045f, -0.062f},     {0.01f, 0.05f, 0.f},       {0.f, 0.045f, 0.062f},
                          {0.022f, -0.008f, -0.032f}, {0.022f, -0.008f, 0.032f}, {0.015f, -0.06f, 0.f},
                          {0.058f, 0.022f, 0.004f}};
  MeshData m;
  int index = 0;
  for (const vec3& at : berries) {
    // Turned so that a vertex faces +x: seen from the front the outline is a round decagon,
    // not the hexagon of a face.
    const MeshData ico = eng::meshes::icosphere(0.039f, 0);
    MeshData berry;
    const vec3 apex = glm::normalize(ico.positions[0]);
    const vec3 axis = glm::cross(apex, vec3(1.f, 0.f, 0.f));
    const float angle = std::acos(glm::clamp(glm::dot(apex, vec3(1.f, 0.f, 0.f)), -1.f, 1.f));
    berry.append(ico, glm::rotate(glm::mat4(1.f), angle, glm::normalize(axis)));
    const Color base = Mix(pal.shade, pal.skin, 0.6f + 0.4f * kit::Hash(index * 7 + 1));
    for (std::size_t i = 0; i < berry.positions.size(); ++i) {
      // A pale bloom towards the top front.
      const float lit = std::max(0.f, glm::dot(berry.normals[i], glm::normalize(vec3(0.6f, 0.8f, -0.2f))));
      berry.colors[i] = Mix(Shade(base, 0.8f), eng::rgba8(200, 140, 225), lit * lit * 0.6f);
    }
    m.append(berry, Move(at));
    ++index;
  }
  m.append(Stalk(0.04f, 0.007f, pal.accent), Move({0.005f, 0.072f, 0.f}) * Turn(12.f, {0.f, 0.f, 1.f}));
  m.append(kit::Leaf(0.07f, 0.05f, Shade(pal.leaf, 0.8f), pal.leaf),
           Move({0.f, 0.09f, 0.f}) * Turn(30.f, {0.f, 1.f, 0.f}) * Turn(75.f, {0.f, 0.f, 1.f}));
  return m;
}

MeshData Unknown() { return eng::meshes::icosphere(0.1f, 1, FruitColors("").skin); }

}  // namespace

MeshData FruitModel(std::string_view fruitId, FruitDetail detail) {
  struct Scope {
    explicit Scope(FruitDetail d) { tDetail = d; }
    ~Scope() { tDetail = FruitDetail::Full; }
  } scope(detail);
  if (fruitId == "apple") return Apple();
  if (fruitId == "orange") return Orange();
  if (fruitId == "lemon") return Lemon();
  if (fruitId == "watermelon") return Watermelon();
  if (fruitId == "strawberry") return Strawberry();
  if (fruitId == "kiwi") return Kiwi();
  if (fruitId == "peach") return Peach();
  if (fruitId == "grape") return Grape();
  return Unknown();
}

}  // namespace Kelu
