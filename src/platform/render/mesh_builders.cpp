/*
 * Builds primitive shapes as plain vertex and index lists and copies them into meshes. A shape
 * adds vertices with the normals it wants, then triangles that name them by index. Apart from the
 * quad, the shapes finish with a pass that flips triangles facing against their normals, so the
 * shared disc, ring and wall helpers can serve both directions with one winding. Vertices are
 * duplicated where an edge must look sharp and shared where it should shade smoothly. Lists can
 * also be merged under a transform before they become a mesh.
 */
#include "platform/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <utility>

namespace eng {

// Grows all four arrays together, so one index addresses the same vertex in each; the returned
// index is what addTriangle expects.
uint32_t MeshData::addVertex(glm::vec3 position, glm::vec3 normal, Color color, glm::vec2 uv) {
  positions.push_back(position);
  normals.push_back(normal);
  colors.push_back(color);
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// `other` must be a different object, because the loop runs to the size of a list that the pushes
// would otherwise keep lengthening. Its normals, colours and UVs may be shorter than its
// positions; the gaps are filled with up, white and (0, 0).
void MeshData::append(const MeshData& other, const glm::mat4& transform) {
  const auto base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling. Scaling x by 2 turns
  // the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
  // whose dot product is still 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.f)));
    const glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0.f, 1.f, 0.f);
    const float len = glm::length(n);
    normals.push_back(len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f));
    colors.push_back(i < other.colors.size() ? other.colors[i] : colors::white);
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.f));
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    // A mirroring transform turns the winding over; swap to keep fronts in front.
    const uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
    if (mirrored)
      addTriangle(a, c, b);
    else
      addTriangle(a, b, c);
  }
}

void MeshData::setColor(Color color) { colors.assign(positions.size(), color); }

// Compares each triangle's winding normal with the sum of its corner normals and swaps two indices
// when they oppose. Needs a normal for every position and indices in range, as nothing is checked;
// a triangle with no area gives a dot product of 0 and stays as it is.
void MeshData::orientToNormals() {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3& a = positions[indices[i]];
    const glm::vec3& b = positions[indices[i + 1]];
    const glm::vec3& c = positions[indices[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    const glm::vec3 n = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
    if (glm::dot(face, n) < 0.f) std::swap(indices[i + 1], indices[i + 2]);
  }
}

void MeshData::applyTo(Mesh& mesh) const {
  // Clearing drops extra sub-meshes and old arrays but keeps the mesh's name and id, so whoever
  // shares the mesh gets the new shape.
  mesh.clear();
  mesh.setPositions(positions);
  mesh.setNormals(normals);
  mesh.setColors(colors);
  mesh.setUvs(uvs);
  mesh.setIndices(indices);
}

MeshPtr MeshData::toMesh(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  applyTo(*mesh);
  return mesh;
}

namespace meshes {
namespace {
constexpr float kTau = glm::two_pi<float>();

// Angle 0 lies on +x and a quarter turn on +z. It also builds normals, with a radius of 1 or -1
// and y as the upward tilt.
glm::vec3 onCircle(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A flat disc at height y facing `up` (+1 or -1).
void addDisc(MeshData& m, float radius, float y, float up, int segments, Color color) {
  const glm::vec3 n(0.f, up, 0.f);
  const uint32_t centre = m.addVertex({0.f, y, 0.f}, n, color, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    m.addVertex(onCircle(a, radius, y), n, color, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The modulo closes the fan on the first rim vertex. This order winds the disc to face down, so
  // one with `up` = +1 depends on the caller's orientToNormals.
  for (int i = 0; i < segments; ++i)
    m.addTriangle(centre, centre + 1 + static_cast<uint32_t>(i),
                  centre + 1 + static_cast<uint32_t>((i + 1) % segments));
}

// A flat ring between two radii at height y facing `up`.
void addAnnulus(MeshData& m, float inner, float outer, float y, float up, int segments, Color color) {
  const glm::vec3 n(0.f, up, 0.f);
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    m.addVertex(onCircle(a, inner, y), n, color);
    m.addVertex(onCircle(a, outer, y), n, color);
  }
  // Inner vertices sit at even offsets and outer ones at odd, so each segment is a quad of two
  // neighbouring pairs. As with the disc, the winding faces down until it is oriented.
  for (int i = 0; i < segments; ++i) {
    const uint32_t i0 = base + 2 * static_cast<uint32_t>(i), i1 = base + 2 * static_cast<uint32_t>((i + 1) % segments);
    m.addTriangle(i0, i0 + 1, i1 + 1);
    m.addTriangle(i0, i1 + 1, i1);
  }
}

// A smooth wall between two heights; normals point outward (+1) or inward (-1).
void addWall(MeshData& m, float radius, float y0, float y1, float outward, int segments, Color color) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    // A radius of -1 puts the point on the opposite side of the circle, which is the inward
    // normal.
    const glm::vec3 n = onCircle(a, outward, 0.f);
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    m.addVertex(onCircle(a, radius, y0), n, color, {u, 0.f});
    m.addVertex(onCircle(a, radius, y1), n, color, {u, 1.f});
  }
  // These triangles face outward; an inward wall is turned over later by orientToNormals.
  for (int i = 0; i < segments; ++i) {
    const uint32_t b0 = base + 2 * static_cast<uint32_t>(i), b1 = base + 2 * static_cast<uint32_t>((i + 1) % segments);
    m.addTriangle(b0, b0 + 1, b1);
    m.addTriangle(b0 + 1, b1 + 1, b1);
  }
}
}  // namespace

MeshData quad(glm::vec2 size, Color color) {
  MeshData m;
  const glm::vec3 n(0.f, 0.f, -1.f);
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  m.addVertex({-x, -y, 0.f}, n, color, {0.f, 0.f});
  m.addVertex({x, -y, 0.f}, n, color, {1.f, 0.f});
  m.addVertex({x, y, 0.f}, n, color, {1.f, 1.f});
  m.addVertex({-x, y, 0.f}, n, color, {0.f, 1.f});
  // Already clockwise seen from -z, the side the normal points to, so no orientation pass is
  // needed.
  m.addTriangle(0, 2, 1);
  m.addTriangle(0, 3, 2);
  return m;
}

MeshData box(glm::vec3 size, Color color) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The corner is built on a cube of half size 1 and then scaled per axis. For size (2, 4, 6),
    // corner (-1, 1) of the +x face is (1, 1, -1) * (1, 2, 3) = (1, 2, -3), with UV (0, 1).
    for (const auto& c : corners) m.addVertex((n + u * c.x + v * c.y) * h, n, color, (c + 1.f) * 0.5f);
    m.addTriangle(base, base + 1, base + 2);
    m.addTriangle(base, base + 2, base + 3);
  }
  // In every row of the table u x v points against the normal, so this pass turns all the faces
  // outward.
  m.orientToNormals();
  return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps, Color color) {
  // Fewer than three segments would enclose no area.
  segments = std::max(segments, 3);
  MeshData m;
  const float y = height * 0.5f;
  addWall(m, radius, -y, y, 1.f, segments, color);
  if (caps) {
    // Caps bring their own rim vertices with vertical normals, which keeps the edge to the wall
    // sharp. With 8 segments that is 16 wall vertices and 9 per cap.
    addDisc(m, radius, y, 1.f, segments, color);
    addDisc(m, radius, -y, -1.f, segments, color);
  }
  m.orientToNormals();
  return m;
}

MeshData tube(float innerRadius, float outerRadius, float height, int segments, Color color) {
  segments = std::max(segments, 3);
  MeshData m;
  const float y = height * 0.5f;
  addWall(m, outerRadius, -y, y, 1.f, segments, color);
  // The bore's normals point towards the axis, so its triangles get flipped to be seen from inside
  // the hole.
  addWall(m, innerRadius, -y, y, -1.f, segments, color);
  addAnnulus(m, innerRadius, outerRadius, y, 1.f, segments, color);
  addAnnulus(m, innerRadius, outerRadius, -y, -1.f, segments, color);
  m.orientToNormals();
  return m;
}

MeshData torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, Color color) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  MeshData m;
  for (int i = 0; i < majorSegments; ++i) {
    const float theta = kTau * static_cast<float>(i) / static_cast<float>(majorSegments);
    for (int j = 0; j < minorSegments; ++j) {
      const float phi = kTau * static_cast<float>(j) / static_cast<float>(minorSegments);
      // Unit direction from the ring's centre line to the surface: phi turns around the tube,
      // theta around the y axis.
      const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
      const glm::vec3 centre(std::cos(theta) * majorRadius, 0.f, std::sin(theta) * majorRadius);
      m.addVertex(centre + n * minorRadius, n, color,
                  {static_cast<float>(i) / static_cast<float>(majorSegments),
                   static_cast<float>(j) / static_cast<float>(minorSegments)});
    }
  }
  // Wraps both ways, so the last ring and the last side join the first without extra vertices:
  // with 4 by 3 segments, at(4, 2) is vertex 2.
  auto at = [&](int i, int j) {
    return static_cast<uint32_t>((i % majorSegments) * minorSegments + (j % minorSegments));
  };
  for (int i = 0; i < majorSegments; ++i)
    for (int j = 0; j < minorSegments; ++j) {
      m.addTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      m.addTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  m.orientToNormals();
  return m;
}

MeshData icosphere(float radius, int subdivisions, Color color) {
  // The golden ratio: with it, the twelve corners below form a regular icosahedron.
  const float t = (1.f + std::sqrt(5.f)) * 0.5f;
  std::vector<glm::vec3> p = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& v : p) v = glm::normalize(v);
  std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                             4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                             6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  // Each pass makes four triangles of one, so 20 become 80 and then 320; zero or less leaves the
  // plain icosahedron.
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto mid = [&](uint32_t a, uint32_t b) {
      // Ordering the pair gives both triangles on an edge the same key, so they share one midpoint
      // and the surface stays smooth there.
      const auto key = std::minmax(a, b);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      // Normalising pushes the midpoint out from the flat edge onto the unit sphere.
      p.push_back(glm::normalize(p[a] + p[b]));
      const auto index = static_cast<uint32_t>(p.size() - 1);
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<uint32_t> next;
    next.reserve(f.size() * 4);
    for (std::size_t i = 0; i + 2 < f.size(); i += 3) {
      const uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
      const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one, all wound like their parent.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    f.swap(next);
  }
  MeshData m;
  // Points stay at unit length until here because they double as normals and as input to asin. The
  // clamp keeps a y rounded just past 1 from giving NaN.
  for (const auto& v : p)
    m.addVertex(v * radius, v, color,
                {0.5f + std::atan2(v.z, v.x) / kTau, 0.5f + std::asin(std::clamp(v.y, -1.f, 1.f)) / glm::pi<float>()});
  m.indices = std::move(f);
  m.orientToNormals();
  return m;
}

MeshData cone(float radius, float height, int segments, Color color) {
  segments = std::max(segments, 3);
  MeshData m;
  const float y = height * 0.5f;
  // Upward tilt of the side normal. With radius 1 and height 2 the side runs along (-1, 2) and the
  // normal along (1, 0.5), which are perpendicular. The lower limit avoids dividing by a zero
  // height.
  const float slope = radius / std::max(height, 1e-6f);
  // One tip vertex per side face so that the sides shade smoothly around but not through the tip.
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    // The tip's normal points through the middle of its face, half a segment past the rim vertex.
    const float aMid = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    m.addVertex(onCircle(a, radius, -y), glm::normalize(onCircle(a, 1.f, slope)), color);
    m.addVertex({0.f, y, 0.f}, glm::normalize(onCircle(aMid, 1.f, slope)), color);
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t r0 = base + 2 * static_cast<uint32_t>(i), r1 = base + 2 * static_cast<uint32_t>((i + 1) % segments);
    m.addTriangle(r0, r0 + 1, r1);
  }
  // The base has its own rim vertices, so the side's tilted normals do not bleed into it.
  addDisc(m, radius, -y, -1.f, segments, color);
  m.orientToNormals();
  return m;
}

}  // namespace meshes
}  // namespace eng
