#include "content/models/column_models.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/render/mesh_kit.h"

namespace Kelu {
namespace kit = eng::meshkit;
namespace {
using eng::Color;
using eng::MeshData;
using glm::vec2;
using glm::vec3;

constexpr float kTau = glm::two_pi<float>();
constexpr int kPipeSegments = 32;
constexpr int kFlagColumns = 16;

vec3 Around(float angle) { return {std::cos(angle), 0.f, std::sin(angle)}; }

// A smooth wall between two heights, one colour at the bottom and one at the top.
void AddWall(MeshData& m, float radius, float y0, float y1, Color bottom, Color top) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < kPipeSegments; ++i) {
    const vec3 d = Around(kTau * static_cast<float>(i) / kPipeSegments);
    m.addVertex(d * radius + vec3(0.f, y0, 0.f), d, bottom);
    m.addVertex(d * radius + vec3(0.f, y1, 0.f), d, top);
  }
  const auto seg = static_cast<uint32_t>(kPipeSegments);
  for (uint32_t i = 0; i < seg; ++i) {
    const uint32_t a = base + 2 * i, b = base + 2 * ((i + 1) % seg);
    m.addTriangle(a, a + 1, b + 1);
    m.addTriangle(a, b + 1, b);
  }
}

// A flat cap facing up (+1) or down (-1) with a darker rim.
void AddCap(MeshData& m, float radius, float y, float up, Color centre, Color rim) {
  const vec3 n(0.f, up, 0.f);
  const uint32_t c = m.addVertex({0.f, y, 0.f}, n, centre);
  for (int i = 0; i < kPipeSegments; ++i) {
    const vec3 d = Around(kTau * static_cast<float>(i) / kPipeSegments);
    m.addVertex(d * (radius * 0.84f) + vec3(0.f, y, 0.f), n, centre);
    m.addVertex(d * radius + vec3(0.f, y, 0.f), n, rim);
  }
  const auto seg = static_cast<uint32_t>(kPipeSegments);
  for (uint32_t i = 0; i < seg; ++i) {
    const uint32_t a = c + 1 + 2 * i, b = c + 1 + 2 * ((i + 1) % seg);
    m.addTriangle(c, a, b);
    m.addTriangle(a, a + 1, b + 1);
    m.addTriangle(a, b + 1, b);
  }
}

// A four-sided spike on a square base of half size `half` round `base`, pointing along `dir`.
void AddSpike(MeshData& m, vec3 base, vec3 dir, float length, float half, Color side, Color tip) {
  dir = glm::normalize(dir);
  const vec3 u = glm::normalize(glm::cross(dir, std::abs(dir.y) > 0.9f ? vec3(1.f, 0.f, 0.f) : vec3(0.f, 1.f, 0.f)));
  const vec3 v = glm::cross(dir, u);
  const vec3 apex = base + dir * length;
  const vec3 corners[4] = {base + (u + v) * half, base + (v - u) * half, base - (u + v) * half, base + (u - v) * half};
  for (int i = 0; i < 4; ++i) {
    const vec3 a = corners[i], b = corners[(i + 1) % 4];
    vec3 n = glm::normalize(glm::cross(b - a, apex - a));
    if (glm::dot(n, (a + b) * 0.5f - base) < 0.f) n = -n;
    const Color c = i % 2 == 0 ? side : kit::Shade(side, 0.85f);
    const uint32_t k = m.addVertex(a, n, c);
    m.addVertex(b, n, c);
    m.addVertex(apex, n, tip);
    m.addTriangle(k, k + 1, k + 2);
  }
}

// Soft light on a wall round the y axis. The column is always seen along +z, so the shading can
// be laid into the vertex colours: light bounced into the side away from the scene's light, and a
// cool shade toward the silhouettes. With walls a step below white, the lit shader then shades
// the pipe round instead of clipping its lit side to a flat white face.
void ShadeRound(MeshData& m) {
  constexpr float kBounce = 0.14f;
  const Color cool{0.9f, 0.92f, 1.f, 1.f};
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const vec3 n = m.normals[i];
    if (std::abs(n.y) > 0.5f) continue;  // caps
    const float across = std::min(std::abs(std::atan2(n.x, -n.z)) / glm::half_pi<float>(), 1.f);
    const float lift = kBounce * std::max(-n.x, 0.f);
    const Color c = m.colors[i] + Color(lift, lift, lift, 0.f);
    m.colors[i] = glm::min(kit::Mix(c, c * cool, across * across), Color(1.f));
  }
}

// Points of a polygon given in (along, across) coordinates of a radial arm at `angle`.
std::vector<vec2> Radial(float angle, const std::vector<vec2>& local) {
  const vec2 d(std::cos(angle), std::sin(angle)), t(-std::sin(angle), std::cos(angle));
  std::vector<vec2> out;
  out.reserve(local.size());
  for (const vec2& p : local) out.push_back(d * p.x + t * p.y);
  return out;
}

}  // namespace

MeshData PipeModel() {
  MeshData m;
  // Below white, so the lit side keeps its shading instead of clipping.
  const Color light = eng::rgba8(224, 226, 230), soft = eng::rgba8(206, 210, 220);
  const int bands = 6;
  for (int b = 0; b < bands; ++b) {
    const float y0 = -1.f + 2.f * static_cast<float>(b) / bands, y1 = y0 + 2.f / bands;
    const Color c = b % 2 == 0 ? light : soft;
    AddWall(m, 0.5f, y0, y1, kit::Shade(c, 0.95f), c);
  }
  AddCap(m, 0.5f, 1.f, 1.f, light, soft);
  AddCap(m, 0.5f, -1.f, -1.f, soft, soft);
  ShadeRound(m);
  m.orientToNormals();
  return m;
}

MeshData FinishPipeModel() {
  MeshData m;
  const Color gold = eng::rgba8(255, 200, 40), goldDark = eng::rgba8(215, 140, 20);
  const Color white = eng::rgba8(250, 250, 250), ink = eng::rgba8(40, 40, 48);
  const int columns = kFlagColumns, rows = 6;
  const float top = 0.7f, step = 2.f * top / rows;
  for (int r = 0; r < rows; ++r) {
    const float y0 = -top + step * static_cast<float>(r), y1 = y0 + step;
    for (int c = 0; c < columns; ++c) {
      const float a0 = kTau * static_cast<float>(c) / columns, a1 = kTau * static_cast<float>(c + 1) / columns;
      const Color col = (r + c) % 2 == 0 ? white : ink;
      const vec3 d0 = Around(a0), d1 = Around(a1);
      const uint32_t k = m.addVertex(d0 * 0.5f + vec3(0.f, y0, 0.f), d0, col);
      m.addVertex(d1 * 0.5f + vec3(0.f, y0, 0.f), d1, col);
      m.addVertex(d1 * 0.5f + vec3(0.f, y1, 0.f), d1, col);
      m.addVertex(d0 * 0.5f + vec3(0.f, y1, 0.f), d0, col);
      m.addTriangle(k, k + 1, k + 2);
      m.addTriangle(k, k + 2, k + 3);
    }
  }
  // Golden rims, each with a bright line where it meets the flag.
  AddWall(m, 0.5f, top, top + 0.06f, white, white);
  AddWall(m, 0.5f, top + 0.06f, 1.f, gold, goldDark);
  AddWall(m, 0.5f, -top - 0.06f, -top, white, white);
  AddWall(m, 0.5f, -1.f, -top - 0.06f, goldDark, gold);
  AddCap(m, 0.5f, 1.f, 1.f, gold, goldDark);
  AddCap(m, 0.5f, -1.f, -1.f, goldDark, goldDark);
  m.orientToNormals();
  return m;
}

float PipeSolidRadius() { return 0.5f * std::cos(glm::pi<float>() / kPipeSegments); }

// The flag band has fewer corners round than the rims.
float FinishPipeSolidRadius() { return 0.5f * std::cos(glm::pi<float>() / std::min(kPipeSegments, kFlagColumns)); }

MeshData InRingObstacleModel() {
  MeshData m;
  const Color white = eng::rgba8(250, 250, 250), dark = eng::rgba8(110, 110, 118);
  const float h = kInRingHeight * 0.5f;
  // Hazard blocks round the collar.
  const int stripes = 16;
  for (int i = 0; i < stripes; ++i) {
    const float a0 = kTau * static_cast<float>(i) / stripes, a1 = kTau * static_cast<float>(i + 1) / stripes;
    const Color c = i % 2 == 0 ? white : dark;
    m.append(kit::ArcBlock(kInRingInnerRadius, kInRingOuterRadius, -h, h, a0, a1, 2, c, kit::Shade(c, 0.9f)));
  }
  // Teeth round the middle and a crown of spikes on top.
  const int teeth = 12;
  for (int i = 0; i < teeth; ++i) {
    const vec3 d = Around(kTau * (static_cast<float>(i) + 0.5f) / teeth);
    AddSpike(m, d * (kInRingOuterRadius - 0.005f), d, kInRingSpikeRadius - kInRingOuterRadius + 0.005f, 0.03f, white,
             dark);
    const vec3 d2 = Around(kTau * static_cast<float>(i) / teeth);
    AddSpike(m, d2 * ((kInRingInnerRadius + kInRingOuterRadius) * 0.5f) + vec3(0.f, h - 0.005f, 0.f), {0.f, 1.f, 0.f},
             0.07f, 0.035f, white, dark);
  }
  m.orientToNormals();
  return m;
}

MeshData OutRingObstacleModel(float innerReach, float outerRadius, int arms) {
  MeshData m;
  const Color white = eng::rgba8(250, 250, 250), side = eng::rgba8(200, 200, 208), dark = eng::rgba8(95, 95, 105);
  const float ring = outerRadius - 0.15f, h = 0.06f;
  m.append(kit::Band(ring, outerRadius, -h, h, 64, white, side, side));
  // Spikes round the outside of the ring.
  for (int i = 0; i < 18; ++i) {
    const vec3 d = Around(kTau * (static_cast<float>(i) + 0.5f) / 18.f);
    AddSpike(m, d * (outerRadius - 0.005f), d, 0.07f, 0.03f, white, dark);
  }
  const float head = 0.1f, headCentre = innerReach + head;
  for (int i = 0; i < arms; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(arms);
    // The arm, tapering towards the head.
    m.append(kit::ExtrudePolygon(
        Radial(a, {{ring + 0.03f, -0.075f}, {ring + 0.03f, 0.075f}, {headCentre, 0.04f}, {headCentre, -0.04f}}),
        -h * 0.75f, h * 0.75f, white, side, side));
    // A spiked star head at its inner end.
    std::vector<vec2> star;
    const vec2 c(headCentre, 0.f);
    for (int k = 0; k < 12; ++k) {
      const float b = kTau * static_cast<float>(k) / 12.f;
      const float r = k % 2 == 0 ? head : head * 0.5f;
      star.push_back(c + vec2(std::cos(b), std::sin(b)) * r);
    }
    m.append(kit::ExtrudePolygon(Radial(a, star), -h, h, white, dark, dark, 0.035f));
  }
  m.orientToNormals();
  return m;
}

}  // namespace Kelu
