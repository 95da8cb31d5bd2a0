// The overlap test against closed-form answers, over many random placements and orientations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/random.h"
#include "platform/physics/gjk.h"

using namespace eng;

namespace {

glm::quat randomRotation(Random& r) {
  // Normalizing makes this a unit quaternion, so the box axes taken from it are perpendicular and
  // of unit length. The box formulas below read dot products with those axes as lengths.
  return glm::normalize(glm::quat(r.range(-1.f, 1.f), r.range(-1.f, 1.f), r.range(-1.f, 1.f), r.range(-1.f, 1.f)));
}

ConvexShape makeSphere(glm::vec3 c, float radius) {
  ConvexShape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = radius;
  return s;
}

ConvexShape randomBox(Random& r) {
  ConvexShape s;
  s.kind = ShapeKind::Box;
  s.center = r.insideUnitSphere();
  s.basis = glm::mat3_cast(randomRotation(r));
  s.halfSize = {r.range(0.05f, 1.f), r.range(0.05f, 1.f), r.range(0.05f, 1.f)};
  return s;
}

ConvexShape randomRound(Random& r, ShapeKind kind) {
  ConvexShape s;
  s.kind = kind;
  s.center = r.insideUnitSphere();
  s.axis = r.onUnitSphere();
  s.radius = r.range(0.05f, 0.8f);
  s.halfHeight = r.range(0.f, 1.f);
  return s;
}

double pointSegmentDistance(glm::dvec3 p, glm::dvec3 a, glm::dvec3 b) {
  const glm::dvec3 ab = b - a;
  const double len2 = glm::dot(ab, ab);
  // Clamping makes points beyond an end measure to that end: for a = (0,0,0), b = (2,0,0), p =
  // (3,1,0), 6 / 4 = 1.5 becomes 1 and the distance is sqrt(2). A zero-length segment takes t = 0,
  // which avoids dividing by zero.
  const double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return glm::length(p - (a + ab * t));
}

// Distance from a point to each volume, zero inside.
double distanceTo(const ConvexShape& s, glm::dvec3 p) {
  const glm::dvec3 c(s.center), u(s.axis);
  switch (s.kind) {
    case ShapeKind::Sphere: return std::max(0.0, glm::length(p - c) - s.radius);
    case ShapeKind::Box: {
      double d2 = 0;
      for (int i = 0; i < 3; ++i) {
        // How far p lies beyond the faces on this axis; negative means between them and adds
        // nothing. Excesses of 3, 4 and -1 give a distance of 5.
        const double x = std::abs(glm::dot(p - c, glm::dvec3(s.basis[i]))) - s.halfSize[i];
        if (x > 0) d2 += x * x;
      }
      return std::sqrt(d2);
    }
    case ShapeKind::Capsule:
      return std::max(0.0,
                      pointSegmentDistance(p, c - u * double(s.halfHeight), c + u * double(s.halfHeight)) - s.radius);
    case ShapeKind::Cylinder: {
      // Height along the axis and distance from it overshoot independently. With radius 0.5 and
      // half height 1, a point 5 up and 3.5 out overshoots by 4 and 3, so it is 5 away.
      const double along = glm::dot(p - c, u);
      const double across = glm::length((p - c) - u * along);
      const double dx = std::max(0.0, across - s.radius), dy = std::max(0.0, std::abs(along) - s.halfHeight);
      return std::sqrt(dx * dx + dy * dy);
    }
  }
  return 0;
}

// Separating-axis test of two boxes: face normals of both and the nine edge crossings.
bool boxesOverlap(const ConvexShape& a, const ConvexShape& b) {
  std::vector<glm::dvec3> axes;
  for (int i = 0; i < 3; ++i) {
    axes.emplace_back(a.basis[i]);
    axes.emplace_back(b.basis[i]);
    for (int j = 0; j < 3; ++j) {
      const glm::dvec3 x = glm::cross(glm::dvec3(a.basis[i]), glm::dvec3(b.basis[j]));
      // Parallel edges cross to nearly zero, which gives no usable direction; the face normals
      // cover that case.
      if (glm::dot(x, x) > 1e-9) axes.push_back(glm::normalize(x));
    }
  }
  const glm::dvec3 d = glm::dvec3(b.center) - glm::dvec3(a.center);
  for (const glm::dvec3& n : axes) {
    double ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      // Sums to half the width of the box's shadow on n: a unit cube turned 45 degrees about y
      // reaches 0.5 * 0.707 * 2 = 0.707 along x.
      ra += a.halfSize[i] * std::abs(glm::dot(glm::dvec3(a.basis[i]), n));
      rb += b.halfSize[i] * std::abs(glm::dot(glm::dvec3(b.basis[i]), n));
    }
    if (std::abs(glm::dot(d, n)) > ra + rb) return false;
  }
  return true;
}

// Closest distance between segments p1q1 and p2q2, by sampling the parameter of the first and
// solving the second exactly: dense enough for a test, independent of the code under test.
double segmentDistance(glm::dvec3 p1, glm::dvec3 q1, glm::dvec3 p2, glm::dvec3 q2) {
  double best = 1e30;
  // Each sample is a real distance, so the result errs only upwards. With half heights up to 1 the
  // first segment is at most 2 long, samples lie 0.001 apart and the error stays within about
  // 0.0005, below the 1e-3 the capsule test leaves undecided.
  constexpr int kSamples = 2000;
  for (int i = 0; i <= kSamples; ++i)
    best = std::min(best, pointSegmentDistance(p1 + (q1 - p1) * (double(i) / kSamples), p2, q2));
  return best;
}

struct Tally {
  int decided = 0;
  int hits = 0;
};

// Runs `trials` random cases; `truth` gives the signed clearance (negative: overlapping).
void check(const char* name, int trials, uint64_t seed,
           const std::function<void(Random&, ConvexShape&, ConvexShape&)>& make,
           const std::function<double(const ConvexShape&, const ConvexShape&)>& clearance, double undecided) {
  SCOPED_TRACE(name);
  Random r(seed);
  Tally t;
  for (int i = 0; i < trials; ++i) {
    ConvexShape a, b;
    make(r, a, b);
    const double gap = clearance(a, b);
    if (std::abs(gap) < undecided) continue;
    ++t.decided;
    const bool expected = gap < 0;
    t.hits += expected;
    // Both argument orders must agree. A failure leaves this function at once, skipping the tally
    // checks below.
    ASSERT_EQ(overlaps(a, b), expected) << "case " << i << " clearance " << gap;
    ASSERT_EQ(overlaps(b, a), expected) << "case " << i << " clearance " << gap;
  }
  // Both answers must have been exercised.
  EXPECT_GT(t.hits, t.decided / 5);
  // With 4000 decided cases, hits must lie between 801 and 3199. If no case were decided, the
  // check above would fail, since 0 is not greater than 0.
  EXPECT_LT(t.hits, t.decided * 4 / 5);
}

}  // namespace

TEST(Gjk, SphereAgainstEveryKindMatchesPointDistance) {
  for (const ShapeKind kind : {ShapeKind::Box, ShapeKind::Capsule, ShapeKind::Cylinder}) {
    check(
        kind == ShapeKind::Box       ? "box"
        : kind == ShapeKind::Capsule ? "capsule"
                                     : "cylinder",
        4000, 7 + int(kind),
        [kind](Random& r, ConvexShape& a, ConvexShape& b) {
          a = kind == ShapeKind::Box ? randomBox(r) : randomRound(r, kind);
          // If the centre falls inside the volume, distanceTo gives zero and the clearance is
          // minus the radius, still an overlap.
          b = makeSphere(r.insideUnitSphere() * 1.4f, r.range(0.f, 0.7f));
        },
        [](const ConvexShape& a, const ConvexShape& b) { return distanceTo(a, glm::dvec3(b.center)) - b.radius; },
        1e-4);
  }
}

TEST(Gjk, BoxAgainstBoxMatchesSeparatingAxes) {
  // Separating-axis gives no distance; keep only cases where a small shrink or growth agrees.
  check(
      "box-box", 4000, 21,
      [](Random& r, ConvexShape& a, ConvexShape& b) {
        a = randomBox(r);
        b = randomBox(r);
        b.center *= 2.f;
      },
      [](const ConvexShape& a, const ConvexShape& b) {
        ConvexShape small = b, large = b;
        small.halfSize *= 0.999f;
        large.halfSize *= 1.001f;
        // Only the sign matters: -1 and 1 pass the 0.5 limit, while 0, where resizing b by 0.1%
        // changes the answer, is skipped.
        const bool in = boxesOverlap(a, small), out = !boxesOverlap(a, large);
        return in ? -1.0 : out ? 1.0 : 0.0;
      },
      0.5);
}

TEST(Gjk, CapsuleAgainstCapsuleMatchesSegmentDistance) {
  check(
      "capsule-capsule", 600, 33,
      [](Random& r, ConvexShape& a, ConvexShape& b) {
        a = randomRound(r, ShapeKind::Capsule);
        b = randomRound(r, ShapeKind::Capsule);
        b.center *= 2.f;
      },
      [](const ConvexShape& a, const ConvexShape& b) {
        const glm::dvec3 ca(a.center), ua(a.axis), cb(b.center), ub(b.axis);
        // A capsule is its core segment thickened by the radius, so the gap is the segment
        // distance less both radii.
        return segmentDistance(ca - ua * double(a.halfHeight), ca + ua * double(a.halfHeight),
                               cb - ub * double(b.halfHeight), cb + ub * double(b.halfHeight)) -
               a.radius - b.radius;
      },
      1e-3);
}
