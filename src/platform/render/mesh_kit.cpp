/*
 * Generates vertices and triangles for procedural shapes: surfaces of revolution, fans, extruded
 * outlines and ring sections. A builder fills a local MeshData in whatever triangle order is
 * handy, and orientToNormals then turns the triangles to match the vertex normals, so the normals
 * must be final before that call. Lathe gets its normals from the triangles through SmoothNormals,
 * while the other builders write them with each vertex and repeat positions where an edge must
 * look sharp.
 */
#include "platform/render/mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace eng::meshkit {
namespace {
constexpr float kTau = glm::two_pi<float>();

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Each d tells which side of one edge p is on. Only mixed signs put p outside, so either winding
// works and a point on an edge counts as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  const bool neg = d1 < 0.f || d2 < 0.f || d3 < 0.f;
  const bool pos = d1 > 0.f || d2 > 0.f || d3 > 0.f;
  return !(neg && pos);
}
}  // namespace

eng::Color Mix(eng::Color a, eng::Color b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

eng::Color Shade(eng::Color c, float factor) {
  return {std::clamp(c.r * factor, 0.f, 1.f), std::clamp(c.g * factor, 0.f, 1.f), std::clamp(c.b * factor, 0.f, 1.f),
          c.a};
}

// Unsigned arithmetic keeps the overflow well defined. The low 16 bits, 0 to 65535, map onto -1 to
// 1; key 0 stays 0 through every step and so gives exactly -1.
float Hash(int key) {
  auto x = static_cast<uint32_t>(key) * 0x9E3779B1u;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  x *= 0xC2B2AE3Du;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFu) / 32767.5f - 1.f;
}

// Shoelace sum; the modulo closes the outline from the last point to the first. The square (0,0),
// (1,0), (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<glm::vec2>& polygon) {
  float area = 0.f;
  for (std::size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  return area * 0.5f;
}

std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radii, int points, float start) {
  std::vector<glm::vec2> out;
  out.reserve(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    const float a = start + kTau * static_cast<float>(i) / static_cast<float>(points);
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radii);
  }
  return out;
}

// Cuts off one convex corner at a time until three points remain, then fans the rest. For n points
// that gives n - 2 triangles, so a six-point L shape yields 4.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& polygon) {
  std::vector<uint32_t> out;
  const std::size_t n = polygon.size();
  if (n < 3) return out;
  std::vector<uint32_t> left(n);
  for (std::size_t i = 0; i < n; ++i) left[i] = static_cast<uint32_t>(i);
  // Makes the corner test below positive for convex corners whichever way the outline runs.
  const float orientation = SignedArea(polygon) >= 0.f ? 1.f : -1.f;
  std::size_t guard = 0;
  while (left.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::size_t ip = (i + left.size() - 1) % left.size(), in = (i + 1) % left.size();
      const glm::vec2 a = polygon[left[ip]], b = polygon[left[i]], c = polygon[left[in]];
      if (Cross(b - a, c - b) * orientation <= 1e-9f) continue;  // reflex or flat corner
      bool empty = true;
      for (std::size_t k = 0; k < left.size() && empty; ++k) {
        if (k == ip || k == i || k == in) continue;
        const glm::vec2 p = polygon[left[k]];
        // InTriangle counts boundary points as inside, so a point at the same position as an ear
        // corner is let through; otherwise an outline that visits a spot twice could block its own
        // ears.
        if (p != a && p != b && p != c && InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {left[ip], left[i], left[in]});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: fan what is left
  }
  for (std::size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
  return out;
}

void SmoothNormals(eng::MeshData& m, glm::vec3 inside) {
  std::vector<glm::vec3> acc(m.positions.size(), glm::vec3(0.f));
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product's length is twice the triangle's area, which does the weighting. Triangles
    // must wind alike here, or neighbours would cancel out.
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    acc[a] += face;
    acc[b] += face;
    acc[c] += face;
  }
  float outward = 0.f;
  // One sign is chosen for the whole mesh, so `inside` settles only the overall direction and a
  // concave part keeps normals consistent with its neighbours.
  for (std::size_t i = 0; i < acc.size(); ++i) outward += glm::dot(acc[i], m.positions[i] - inside);
  const float sign = outward < 0.f ? -1.f : 1.f;
  m.normals.resize(m.positions.size());
  for (std::size_t i = 0; i < acc.size(); ++i) {
    const float len = glm::length(acc[i]);
    m.normals[i] = len > 0.f ? acc[i] * (sign / len) : glm::vec3(0.f, 1.f, 0.f);
  }
  m.orientToNormals();
}

// Lays down one ring per profile point, joins neighbouring rings, then derives the normals. Five
// points with poles at both ends and 8 segments give 3 * 8 + 2 = 26 vertices and 48 triangles. The
// last column joins back to the first one's vertices.
eng::MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments, const LatheColor& color,
                    const LatheShape& shape, float twist) {
  eng::MeshData m;
  if (profile.size() < 2) return m;
  segments = std::max(segments, 3);
  const std::size_t last = profile.size() - 1;
  const auto seg = static_cast<uint32_t>(segments);
  // Ring start index per profile point; poles have one vertex.
  std::vector<uint32_t> start(profile.size());
  std::vector<bool> pole(profile.size());
  for (std::size_t j = 0; j < profile.size(); ++j) {
    const float along = static_cast<float>(j) / static_cast<float>(last);
    // A zero radius inside the profile stays a full ring of coincident points, so only the two
    // ends need the fan cases below.
    pole[j] = (j == 0 || j == last) && profile[j].radius <= 0.f;
    start[j] = static_cast<uint32_t>(m.positions.size());
    if (pole[j]) {
      m.addVertex({0.f, profile[j].y, 0.f}, {0.f, 1.f, 0.f}, color(0.f, along));
      continue;
    }
    for (int i = 0; i < segments; ++i) {
      // The offset adds up from ring to ring: with 8 segments and twist 0.5, ring 1 starts at 22.5
      // degrees and ring 2 at 45. The angle given to `color` and `shape` can therefore pass a full
      // turn.
      const float a = kTau * (static_cast<float>(i) + twist * static_cast<float>(j)) / static_cast<float>(segments);
      const float r = profile[j].radius * (shape ? shape(a, along) : 1.f);
      m.addVertex({std::cos(a) * r, profile[j].y, std::sin(a) * r}, {0.f, 1.f, 0.f}, color(a, along));
    }
  }
  for (std::size_t j = 0; j < last; ++j) {
    const uint32_t s0 = start[j], s1 = start[j + 1];
    for (uint32_t i = 0; i < seg; ++i) {
      const uint32_t n = (i + 1) % seg;
      // Both fans are the quad split below with the pole's edge collapsed to a point. This keeps
      // one winding over the surface, which SmoothNormals relies on.
      if (pole[j]) {
        m.addTriangle(s0, s1 + n, s1 + i);
      } else if (pole[j + 1]) {
        m.addTriangle(s0 + i, s0 + n, s1);
      } else {
        m.addTriangle(s0 + i, s0 + n, s1 + n);
        m.addTriangle(s0 + i, s1 + n, s1 + i);
      }
    }
  }
  float y = 0.f;
  for (const auto& p : profile) y += p.y;
  // The mean profile height on the axis serves as the inside point; the up normals set so far were
  // placeholders.
  SmoothNormals(m, {0.f, y / static_cast<float>(profile.size()), 0.f});
  return m;
}

eng::MeshData DoubleSidedFan(const std::vector<glm::vec2>& outline, glm::vec2 centre, eng::Color centreColor,
                             eng::Color rimColor) {
  eng::MeshData m;
  // Each side has its own vertices, because a vertex holds one normal. Both passes use the same
  // triangle order and orientToNormals turns the side that disagrees. A 6-point outline gives 14
  // vertices and 12 triangles.
  for (float side : {1.f, -1.f}) {
    const glm::vec3 n(0.f, 0.f, side);
    const uint32_t c = m.addVertex({centre, 0.f}, n, centreColor);
    for (const glm::vec2& p : outline) m.addVertex({p, 0.f}, n, rimColor);
    const auto count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i) m.addTriangle(c, c + 1 + i, c + 1 + (i + 1) % count);
  }
  m.orientToNormals();
  return m;
}

eng::MeshData Leaf(float length, float width, eng::Color base, eng::Color tip) {
  // Outline: stalk end, right edge, tip, left edge; the middle is lifted a little (cupped).
  const float w = width * 0.5f;
  const std::vector<glm::vec2> outline = {
      {0.f, 0.f},    {w * 0.8f, length * 0.3f},   {w, length * 0.55f},  {w * 0.55f, length * 0.8f},
      {0.f, length}, {-w * 0.55f, length * 0.8f}, {-w, length * 0.55f}, {-w * 0.8f, length * 0.3f}};
  eng::MeshData m;
  for (float side : {1.f, -1.f}) {
    const glm::vec3 n(0.f, 0.f, side);
    const uint32_t c = m.addVertex({0.f, length * 0.45f, 0.f}, n, Mix(base, tip, 0.45f));
    for (const glm::vec2& p : outline) {
      const float t = p.y / length;
      // Edges bend back so the leaf reads as curved from the side.
      m.addVertex({p.x, p.y, -std::abs(p.x) * 0.6f}, n, Mix(base, tip, t));
    }
    const auto count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i) m.addTriangle(c, c + 1 + i, c + 1 + (i + 1) % count);
  }
  m.orientToNormals();
  return m;
}

eng::MeshData ExtrudePolygon(const std::vector<glm::vec2>& polygon, float y0, float y1, eng::Color top, eng::Color side,
                             eng::Color bottom, float dome) {
  eng::MeshData m;
  if (polygon.size() < 3) return m;
  const std::vector<uint32_t> tris = Triangulate(polygon);
  auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };

  if (dome > 0.f) {
    glm::vec2 c(0.f);
    for (const glm::vec2& p : polygon) c += p;
    c /= static_cast<float>(polygon.size());
    const glm::vec3 apex = at(c, y1 + dome);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const glm::vec3 a = at(polygon[i], y1), b = at(polygon[(i + 1) % polygon.size()], y1);
      glm::vec3 n = glm::normalize(glm::cross(b - a, apex - a));
      // The cross product follows the outline's winding; the facets rise to the apex, so the
      // upward side is the outer one.
      if (n.y < 0.f) n = -n;
      // Alternate facets catch the light differently, like a cut stone.
      const eng::Color facet = i % 2 == 0 ? top : Mix(top, side, 0.5f);
      const uint32_t k = m.addVertex(a, n, facet);
      m.addVertex(b, n, facet);
      m.addVertex(apex, n, top);
      m.addTriangle(k, k + 1, k + 2);
    }
  } else {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const glm::vec2& p : polygon) m.addVertex(at(p, y1), {0.f, 1.f, 0.f}, top);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
      m.addTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
  }
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const glm::vec2& p : polygon) m.addVertex(at(p, y0), {0.f, -1.f, 0.f}, bottom);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    m.addTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);

  const float winding = SignedArea(polygon) >= 0.f ? 1.f : -1.f;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const glm::vec2 d = b - a;
    // A repeated point has no direction, and normalising it would give NaN normals.
    if (glm::length(d) <= 0.f) continue;
    // A quarter turn clockwise points outward on a counter-clockwise outline: the edge (0,0) to
    // (1,0) of a square above it gives (0,-1). The sign flips this for clockwise outlines.
    const glm::vec2 out2 = glm::normalize(glm::vec2(d.y, -d.x)) * winding;
    const glm::vec3 n(out2.x, 0.f, out2.y);
    const uint32_t k = m.addVertex(at(a, y0), n, side);
    m.addVertex(at(b, y0), n, side);
    m.addVertex(at(b, y1), n, side);
    m.addVertex(at(a, y1), n, side);
    m.addTriangle(k, k + 1, k + 2);
    m.addTriangle(k, k + 2, k + 3);
  }
  m.orientToNormals();
  return m;
}

eng::MeshData Band(float inner, float outer, float y0, float y1, int segments, eng::Color top, eng::Color side,
                   eng::Color bottom) {
  eng::MeshData m;
  const auto seg = static_cast<uint32_t>(std::max(segments, 3));
  // Adds one full circle and returns its first index, with normals either all `n` or radial, where
  // sign -1 faces the axis.
  auto ring = [&](float r, float y, glm::vec3 n, eng::Color c, bool radialNormal, float sign) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (uint32_t i = 0; i < seg; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(seg);
      const glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
      m.addVertex(dir * r + glm::vec3(0.f, y, 0.f), radialNormal ? dir * sign : n, c);
    }
    return base;
  };
  auto strip = [&](uint32_t a, uint32_t b) {
    for (uint32_t i = 0; i < seg; ++i) {
      const uint32_t n = (i + 1) % seg;
      m.addTriangle(a + i, a + n, b + n);
      m.addTriangle(a + i, b + n, b + i);
    }
  };
  const glm::vec3 up(0.f, 1.f, 0.f);
  // The two ring calls may run in either order. Each returns its own start index, so the strip
  // joins the right vertices and only the layout in the buffer can differ.
  strip(ring(inner, y1, up, top, false, 1.f), ring(outer, y1, up, top, false, 1.f));
  strip(ring(inner, y0, -up, bottom, false, 1.f), ring(outer, y0, -up, bottom, false, 1.f));
  strip(ring(outer, y0, up, side, true, 1.f), ring(outer, y1, up, side, true, 1.f));
  strip(ring(inner, y0, up, Shade(side, 0.8f), true, -1.f), ring(inner, y1, up, Shade(side, 0.8f), true, -1.f));
  m.orientToNormals();
  return m;
}

eng::MeshData ArcBlock(float inner, float outer, float y0, float y1, float a0, float a1, int steps, eng::Color top,
                       eng::Color side) {
  eng::MeshData m;
  steps = std::max(steps, 1);
  const auto n = static_cast<uint32_t>(steps);
  auto dir = [&](uint32_t i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    return glm::vec3(std::cos(a), 0.f, std::sin(a));
  };
  const glm::vec3 up(0.f, 1.f, 0.f);
  // Top, bottom, outer wall, inner wall: each a strip of n quads between two rows.
  struct Strip {
    float r0, r1, h0, h1;
    int normal;  // 0 up, 1 down, 2 outward, 3 inward
    eng::Color color;
  };
  const Strip strips[4] = {{inner, outer, y1, y1, 0, top},
                           {inner, outer, y0, y0, 1, Shade(side, 0.8f)},
                           {outer, outer, y0, y1, 2, side},
                           {inner, inner, y0, y1, 3, Shade(side, 0.85f)}};
  for (const Strip& s : strips) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    // An arc does not close on itself, so n facets need n + 1 rows of two vertices; 3 steps give 4
    // rows per strip.
    for (uint32_t i = 0; i <= n; ++i) {
      const glm::vec3 d = dir(i);
      const glm::vec3 normal = s.normal == 0 ? up : s.normal == 1 ? -up : s.normal == 2 ? d : -d;
      m.addVertex(d * s.r0 + glm::vec3(0.f, s.h0, 0.f), normal, s.color);
      m.addVertex(d * s.r1 + glm::vec3(0.f, s.h1, 0.f), normal, s.color);
    }
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t a = base + 2 * i, b = a + 2;
      m.addTriangle(a, a + 1, b + 1);
      m.addTriangle(a, b + 1, b);
    }
  }
  // End caps.
  for (uint32_t end : {0u, n}) {
    const glm::vec3 d = dir(end);
    // cross(up, d) points towards smaller angles, which is outward at a0 and needs the sign flip
    // at a1. This assumes a0 < a1; at angle 0 it gives (0, 0, -1).
    const glm::vec3 normal = glm::normalize(glm::cross(up, d)) * (end == 0 ? 1.f : -1.f);
    const uint32_t k = m.addVertex(d * inner + glm::vec3(0.f, y0, 0.f), normal, side);
    m.addVertex(d * outer + glm::vec3(0.f, y0, 0.f), normal, side);
    m.addVertex(d * outer + glm::vec3(0.f, y1, 0.f), normal, side);
    m.addVertex(d * inner + glm::vec3(0.f, y1, 0.f), normal, side);
    m.addTriangle(k, k + 1, k + 2);
    m.addTriangle(k, k + 2, k + 3);
  }
  m.orientToNormals();
  return m;
}

}  // namespace eng::meshkit
