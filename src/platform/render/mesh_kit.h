#pragma once
// Building blocks for the procedural models: surfaces of revolution, flat double-sided shapes,
// extruded outlines and small helpers. Every builder returns triangles whose winding agrees with
// the normals (what eng::MeshData::orientToNormals expects), so parts can be appended freely.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/mesh_builders.h"

namespace eng::meshkit {

// One ring of a surface of revolution: its radius and height. A radius of 0 at either end of a
// profile becomes a single pole vertex.
struct ProfilePoint {
  float radius;
  float y;
};

// Colour of a lathe vertex from its angle about the axis (radians, 0 on +x, towards +z) and the
// ring's position along the profile (0 at the first point, 1 at the last).
using LatheColor = std::function<eng::Color(float angle, float along)>;
// Radius multiplier for a lathe vertex (a crease, a bulge); same arguments as LatheColor.
using LatheShape = std::function<float(float angle, float along)>;

// A closed or open surface of revolution about the y axis, with smooth normals. Consecutive
// rings are offset by `twist` of a segment, which keeps low-poly silhouettes round.
eng::MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments, const LatheColor& color,
                    const LatheShape& shape = nullptr, float twist = 0.f);

// A flat shape seen from both sides: the same outline twice with opposite normals, lying in the
// xy plane (normals ±z). `outline` goes round the shape; it is fanned from `centre`.
eng::MeshData DoubleSidedFan(const std::vector<glm::vec2>& outline, glm::vec2 centre, eng::Color centreColor,
                             eng::Color rimColor);

// A leaf in the xy plane pointing along +y from the origin, length `length`, slightly cupped.
eng::MeshData Leaf(float length, float width, eng::Color base, eng::Color tip);

// A simple polygon in the xz plane (any winding, no holes), extruded between y0 and y1 with
// flat caps and flat side walls. The top cap may rise to a point `dome` above y1 at the
// polygon's centroid (a faceted gem).
eng::MeshData ExtrudePolygon(const std::vector<glm::vec2>& polygon, float y0, float y1, eng::Color top, eng::Color side,
                             eng::Color bottom, float dome = 0.f);

// A flat annulus band in the xz plane between two radii, extruded from y0 to y1.
eng::MeshData Band(float inner, float outer, float y0, float y1, int segments, eng::Color top, eng::Color side,
                   eng::Color bottom);

// A piece of a band between angles a0 and a1 (radians, 0 on +x towards +z) with closed ends,
// split into `steps` facets along the arc; walls shade smoothly along the arc.
eng::MeshData ArcBlock(float inner, float outer, float y0, float y1, float a0, float a1, int steps, eng::Color top,
                       eng::Color side);

// Triangles of a simple polygon (any winding) by ear clipping, as index triples into it.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& polygon);

// Area-weighted smooth normals from the triangles of `m`, pointing away from `inside`.
void SmoothNormals(eng::MeshData& m, glm::vec3 inside);

// Signed area of a polygon in its own 2D coordinates (positive when counter-clockwise).
float SignedArea(const std::vector<glm::vec2>& polygon);

// Points on an ellipse, counter-clockwise from angle `start` (radians).
std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radii, int points, float start = 0.f);

eng::Color Mix(eng::Color a, eng::Color b, float t);
eng::Color Shade(eng::Color c, float factor);  // rgb times factor, alpha kept

// A repeatable pseudo-random value in [-1, 1] for an integer key (vertex jitter).
float Hash(int key);

}  // namespace eng::meshkit
