#include "platform/physics/gjk.h"

#include <glm/geometric.hpp>

namespace eng {
namespace {

using glm::dvec3;

constexpr int kMaxIterations = 64;

// The current simplex: points of the Minkowski difference A - B.
struct Simplex {
  dvec3 p[4];
  int n = 0;
  void set(const dvec3& a) {
    p[0] = a;
    n = 1;
  }
  void set(const dvec3& a, const dvec3& b) {
    p[0] = a;
    p[1] = b;
    n = 2;
  }
  void set(const dvec3& a, const dvec3& b, const dvec3& c) {
    p[0] = a;
    p[1] = b;
    p[2] = c;
    n = 3;
  }
};

// Each closest* returns the point of the sub-simplex nearest the origin and keeps in `out` only
// the vertices that point depends on. Points come by value: `out` may be the simplex they came from.
dvec3 closestOnSegment(dvec3 a, dvec3 b, Simplex& out) {
  const dvec3 ab = b - a;
  const double len2 = glm::dot(ab, ab);
  const double t = len2 > 0.0 ? -glm::dot(a, ab) / len2 : 0.0;
  if (t <= 0.0) {
    out.set(a);
    return a;
  }
  if (t >= 1.0) {
    out.set(b);
    return b;
  }
  out.set(a, b);
  return a + ab * t;
}

dvec3 closestOnTriangle(dvec3 a, dvec3 b, dvec3 c, Simplex& out) {
  const dvec3 ab = b - a, ac = c - a;
  const double d1 = -glm::dot(ab, a), d2 = -glm::dot(ac, a);
  if (d1 <= 0.0 && d2 <= 0.0) {
    out.set(a);
    return a;
  }
  const double d3 = -glm::dot(ab, b), d4 = -glm::dot(ac, b);
  if (d3 >= 0.0 && d4 <= d3) {
    out.set(b);
    return b;
  }
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
    const double den = d1 - d3;
    if (den <= 0.0) {
      out.set(a);
      return a;
    }
    out.set(a, b);
    return a + ab * (d1 / den);
  }
  const double d5 = -glm::dot(ab, c), d6 = -glm::dot(ac, c);
  if (d6 >= 0.0 && d5 <= d6) {
    out.set(c);
    return c;
  }
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
    const double den = d2 - d6;
    if (den <= 0.0) {
      out.set(a);
      return a;
    }
    out.set(a, c);
    return a + ac * (d2 / den);
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0) {
    const double den = (d4 - d3) + (d5 - d6);
    if (den <= 0.0) {
      out.set(b);
      return b;
    }
    out.set(b, c);
    return b + (c - b) * ((d4 - d3) / den);
  }
  // va + vb + vc is |ab x ac|^2; a sliver triangle is handled through its edges.
  const double sum = va + vb + vc;
  if (sum <= 1e-14 * glm::dot(ab, ab) * glm::dot(ac, ac)) {
    Simplex s1, s2, s3;
    const dvec3 p1 = closestOnSegment(a, b, s1);
    const dvec3 p2 = closestOnSegment(a, c, s2);
    const dvec3 p3 = closestOnSegment(b, c, s3);
    const double l1 = glm::dot(p1, p1), l2 = glm::dot(p2, p2), l3 = glm::dot(p3, p3);
    if (l1 <= l2 && l1 <= l3) {
      out = s1;
      return p1;
    }
    if (l2 <= l3) {
      out = s2;
      return p2;
    }
    out = s3;
    return p3;
  }
  out.set(a, b, c);
  return a + ab * (vb / sum) + ac * (vc / sum);
}

// True when the origin and `opposite` lie on different sides of the plane (p0, p1, p2), or when the
// tetrahedron is too flat to tell.
bool originOutside(const dvec3& p0, const dvec3& p1, const dvec3& p2, const dvec3& opposite) {
  const dvec3 n = glm::cross(p1 - p0, p2 - p0);
  const double sOrigin = -glm::dot(p0, n);
  const dvec3 q = opposite - p0;
  const double sOpposite = glm::dot(q, n);
  if (sOpposite * sOpposite <= 1e-18 * glm::dot(n, n) * glm::dot(q, q)) return true;
  return sOrigin * sOpposite < 0.0;
}

// Returns false when the origin is inside the tetrahedron.
bool closestOnTetrahedron(Simplex& s, dvec3& v) {
  const dvec3 a = s.p[0], b = s.p[1], c = s.p[2], d = s.p[3];
  const dvec3 faces[4][4] = {{a, b, c, d}, {a, c, d, b}, {a, d, b, c}, {b, d, c, a}};
  bool any = false;
  double best = 0.0;
  Simplex bestSimplex;
  for (const auto& f : faces) {
    if (!originOutside(f[0], f[1], f[2], f[3])) continue;
    Simplex sub;
    const dvec3 p = closestOnTriangle(f[0], f[1], f[2], sub);
    const double len2 = glm::dot(p, p);
    if (!any || len2 < best) {
      any = true;
      best = len2;
      bestSimplex = sub;
      v = p;
    }
  }
  if (!any) return false;
  s = bestSimplex;
  return true;
}

bool spheresOverlap(const ConvexShape& a, const ConvexShape& b) {
  const dvec3 d = dvec3(a.center) - dvec3(b.center);
  const double r = double(a.radius) + double(b.radius);
  return glm::dot(d, d) <= r * r;
}

}  // namespace

bool overlaps(const ConvexShape& a, const ConvexShape& b) {
  if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) return spheresOverlap(a, b);

  // Work relative to a's centre so that far-away pairs keep their precision.
  const dvec3 origin(a.center);
  const double scale = double(boundingRadius(a)) + double(boundingRadius(b)) + 1e-6;
  const double tolerance2 = (1e-9 * scale) * (1e-9 * scale);

  // Any point of A - B starts the search; the centre difference is one.
  dvec3 v = origin - dvec3(b.center);
  if (glm::dot(v, v) <= tolerance2) return true;

  Simplex s;
  for (int i = 0; i < kMaxIterations; ++i) {
    const dvec3 w = support(a, -v, origin) - support(b, v, origin);
    // Every point x of A - B has x.v >= w.v: a positive value proves the origin lies outside.
    if (glm::dot(v, w) > 0.0) return false;
    s.p[s.n++] = w;
    switch (s.n) {
      case 1: v = w; break;
      case 2: v = closestOnSegment(s.p[0], s.p[1], s); break;
      case 3: v = closestOnTriangle(s.p[0], s.p[1], s.p[2], s); break;
      default:
        if (!closestOnTetrahedron(s, v)) return true;
        break;
    }
    if (glm::dot(v, v) <= tolerance2) return true;
  }
  // No separating direction found: the volumes touch or overlap.
  return true;
}

}  // namespace eng
