// Every pair of volume kinds, placed a hair inside and a hair outside touching. Many of the misses
// have overlapping bounding boxes, so only an exact narrow phase passes them.
#include <cmath>
#include <glm/geometric.hpp>

#include "physics/physics_fixture.h"
#include "platform/physics/gjk.h"

using namespace eng;
using namespace physics_test;

namespace {

// Plain description of one volume, turned into a scene object and collider by build(). The helpers
// below fill it by position, so the order of kind, pos, radius and height must not change.
struct ShapeCase {
  enum class Kind { Sphere, Box, Capsule, Cylinder } kind;
  glm::vec3 pos{0.f};
  float radius = 0.5f;
  // Full height; for a capsule it includes both round caps, so radius 0.25 and height 2 leave a
  // core segment 1.5 long.
  float height = 1.f;
  glm::vec3 size{1.f};
  Axis direction = Axis::Y;
  glm::vec3 euler{0.f};
  glm::vec3 scale{1.f};

  // Works on a copy, so shared shapes such as the unit box can be reused in several contacts.
  ShapeCase turned(glm::vec3 degrees) const {
    ShapeCase s = *this;
    s.euler = degrees;
    return s;
  }
  ShapeCase scaled(glm::vec3 factor) const {
    ShapeCase s = *this;
    s.scale = factor;
    return s;
  }
};

ShapeCase sphere(glm::vec3 p, float r) { return ShapeCase{ShapeCase::Kind::Sphere, p, r}; }
ShapeCase box(glm::vec3 p, glm::vec3 size = glm::vec3(1.f)) {
  ShapeCase s{ShapeCase::Kind::Box, p};
  s.size = size;
  return s;
}
ShapeCase capsule(glm::vec3 p, float r, float h, Axis direction) {
  ShapeCase s{ShapeCase::Kind::Capsule, p, r, h};
  s.direction = direction;
  return s;
}
ShapeCase cylinder(glm::vec3 p, float r, float h) { return ShapeCase{ShapeCase::Kind::Cylinder, p, r, h}; }

Collider* build(const ShapeCase& s, glm::vec3 offset) {
  Object* o = Object::create("shape");
  // The collider's own centre stays at zero, so turning or scaling the object leaves the volume
  // centred on this position.
  o->transform().setPosition(s.pos + offset);
  o->transform().setLocalEulerAngles(s.euler);
  o->transform().setLocalScale(s.scale);
  switch (s.kind) {
    case ShapeCase::Kind::Sphere: return o->addComponent<SphereCollider>(glm::vec3(0.f), s.radius);
    case ShapeCase::Kind::Box: return o->addComponent<BoxCollider>(glm::vec3(0.f), s.size);
    case ShapeCase::Kind::Capsule:
      return o->addComponent<CapsuleCollider>(glm::vec3(0.f), s.radius, s.height, s.direction);
    case ShapeCase::Kind::Cylinder: return o->addComponent<CylinderCollider>(glm::vec3(0.f), s.radius, s.height);
  }
  return nullptr;
}

// `b` touches `a` exactly; moving it along `away` separates them.
struct Contact {
  const char* name;
  ShapeCase a;
  ShapeCase b;
  // Must have unit length, because the test multiplies it by the margin to get the distance moved.
  glm::vec3 away;
};

const float kHalfRoot2 = std::sqrt(0.5f);

std::vector<Contact> contacts() {
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const glm::vec3 corner = glm::normalize(glm::vec3(1, 1, 1));
  // Leans 45 degrees between sideways and up, so the sphere meets the round cap rather than the
  // side or tip. Its centre lies 0.25 + 0.5 = 0.75 from the end of the core segment.
  const glm::vec3 capEdge = glm::normalize(glm::vec3(1, 1, 0));
  // Comes to about (0.5, 0.707, 0.5), halfway between straight out and straight up, so the closest
  // point of the cylinder is on its rim.
  const glm::vec3 rimOut = glm::normalize(glm::vec3(kHalfRoot2, 1, kHalfRoot2));
  // A point on the top rim: x and z of about 0.354 put it 0.5 from the axis, at height 0.5.
  const glm::vec3 rim(0.5f * kHalfRoot2, 0.5f, 0.5f * kHalfRoot2);
  // About 0.854. A unit box centred there in x and z has its near edge at 0.354 in both, exactly
  // 0.5 from the axis.
  const float edgeToAxis = 0.5f + 0.5f * kHalfRoot2;  // box centre where its vertical edge meets a r=0.5 side
  const ShapeCase unitBox = box({0, 0, 0});
  const ShapeCase upright = capsule({0, 0, 0}, 0.25f, 2.f, Axis::Y);  // core segment y in [-0.75, 0.75]
  const ShapeCase can = cylinder({0, 0, 0}, 0.5f, 1.f);
  // Each position follows from the sizes after turning and scaling. A capsule of height 2
  // stretched twofold ends at z = 2, so a sphere of radius 0.5 touches it from 2.5; a sphere of
  // radius 0.5 scaled by (1, 3, 1) grows to 1.5 and meets another of 0.5 at x = 2.
  return {
      {"sphere-sphere", sphere({0, 0, 0}, 0.5f), sphere({1, 0, 0}, 0.5f), x},
      {"sphere on box face", unitBox, sphere({1, 0, 0}, 0.5f), x},
      {"sphere at box corner", unitBox, sphere(glm::vec3(0.5f) + corner * 0.5f, 0.5f), corner},
      {"box vertex on box face", unitBox, box({0.5f + kHalfRoot2, 0, 0}).turned({0, 45, 0}), x},
      {"box stretched by scale", unitBox, box({1.5f, 0, 0}).scaled({2, 1, 1}), x},
      {"sphere beside capsule", upright, sphere({0.75f, 0.5f, 0}, 0.5f), x},
      {"sphere over capsule tip", upright, sphere({0, 1.5f, 0}, 0.5f), y},
      {"sphere by capsule cap", upright, sphere(glm::vec3(0, 0.75f, 0) + capEdge * 0.75f, 0.5f), capEdge},
      {"crossed capsules", capsule({0, 0, 0}, 0.25f, 2.f, Axis::X), capsule({0, 0.5f, 0}, 0.25f, 2.f, Axis::Z), y},
      {"capsule beside box", unitBox, capsule({0.75f, 0, 0}, 0.25f, 2.f, Axis::Y), x},
      {"capsule turned onto x", sphere({0, 0, 0}, 0.5f), capsule({1.5f, 0, 0}, 0.25f, 2.f, Axis::Y).turned({0, 0, 90}),
       x},
      {"capsule stretched along its axis", capsule({0, 0, 0}, 0.25f, 2.f, Axis::Z).scaled({1, 1, 2}),
       sphere({0, 0, 2.5f}, 0.5f), z},
      {"sphere over cylinder top", can, sphere({0, 1, 0}, 0.5f), y},
      {"sphere beside cylinder", can, sphere({1, 0, 0}, 0.5f), x},
      {"sphere by cylinder rim", can, sphere(rim + rimOut * 0.5f, 0.5f), rimOut},
      {"box on cylinder top", can, box({0, 1, 0}), y},
      {"box edge by cylinder side", can, box({edgeToAxis, 0, edgeToAxis}), glm::normalize(glm::vec3(1, 0, 1))},
      {"capsule lying on cylinder", can, capsule({0, 0.75f, 0}, 0.25f, 2.f, Axis::X), y},
      {"cylinders side by side", can, cylinder({1, 0, 0}, 0.5f, 1.f), x},
      {"cylinder lying on cylinder", can, cylinder({0, 1, 0}, 0.5f, 1.f).turned({0, 0, 90}), y},
      {"cylinder turned onto z", can.turned({90, 0, 0}), sphere({0, 0, 1}, 0.5f), z},
      {"cylinder widened by x/z scale", can.scaled({2, 1, 2}), sphere({1.5f, 0, 0}, 0.5f), x},
      {"cylinder heightened by y scale", can.scaled({1, 3, 1}), sphere({0, 2, 0}, 0.5f), y},
      {"cylinder radius ignores y scale", can.scaled({1, 3, 1}), sphere({1, 0, 0}, 0.5f), x},
      {"sphere takes the largest scale", sphere({0, 0, 0}, 0.5f).scaled({1, 3, 1}), sphere({2, 0, 0}, 0.5f), x},
  };
}

struct Placed {
  std::string name;
  bool expected;
  Collider* a;
  Collider* b;
};

}  // namespace

TEST_F(PhysicsTest, EveryShapePairOverlapsJustInsideAndMissesJustOutside) {
  // Must stay well above float rounding: the 25 contacts take 50 slots, reaching x = 1000, where
  // neighbouring floats are about 0.00006 apart.
  constexpr float kMargin = 0.01f;
  std::vector<Placed> placed;
  int slot = 0;
  for (const Contact& c : contacts()) {
    for (const bool inside : {true, false}) {
      // Far apart from each other, and far from the origin to exercise precision.
      const glm::vec3 offset(20.f * float(++slot), 300.f, -40.f);
      ShapeCase b = c.b;
      // Only b moves, so the two variants of a contact differ by twice the margin along its
      // normal.
      b.pos += c.away * (inside ? -kMargin : kMargin);
      placed.push_back(
          {std::string(c.name) + (inside ? " (inside)" : " (outside)"), inside, build(c.a, offset), build(b, offset)});
    }
  }
  // One step settles all placements together, since the world's pairs are brought up to date by
  // stepping.
  step();
  // One pair per contact, from its inside variant. The total would also reveal a stray pair
  // between neighbouring slots, which the checks below do not look for.
  EXPECT_EQ(world.pairCount(), static_cast<int>(contacts().size()));
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(world.isTouching(*p.a, *p.b), p.expected);
    // Calls the narrow phase directly with the arguments swapped, so a result that depends on
    // their order shows up here.
    EXPECT_EQ(overlaps(p.b->worldShape(), p.a->worldShape()), p.expected);
  }
}
