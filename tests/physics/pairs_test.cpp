// The pairs the world keeps, checked against testing every pair of volumes directly, while
// volumes move, spread along different axes, change layers and trigger flags.
#include "physics/physics_fixture.h"
#include "platform/physics/gjk.h"

using namespace eng;
using namespace physics_test;

namespace {

Collider* addRandomVolume(Object* o, Random& r) {
  switch (r.range(0, 4)) {
    case 0: return o->addComponent<SphereCollider>(r.insideUnitSphere() * 0.2f, r.range(0.1f, 0.5f));
    case 1:
      return o->addComponent<BoxCollider>(glm::vec3(0.f),
                                          glm::vec3(r.range(0.1f, 0.8f), r.range(0.1f, 0.8f), r.range(0.1f, 0.8f)));
    case 2:
      return o->addComponent<CapsuleCollider>(glm::vec3(0.f), r.range(0.05f, 0.3f), r.range(0.2f, 1.5f),
                                              Axis(r.range(0, 3)));
    default: return o->addComponent<CylinderCollider>(glm::vec3(0.f), r.range(0.1f, 0.5f), r.range(0.1f, 1.f));
  }
}

}  // namespace

TEST_F(PhysicsTest, KeptPairsMatchTestingEveryPairDirectly) {
  Random r(5);
  world.setLayerCollision(1, 2, false);
  world.setLayerCollision(3, 3, false);
  std::vector<Collider*> colliders;
  for (int i = 0; i < 250; ++i) {
    Object* o = Object::create("o" + std::to_string(i));
    o->setLayer(r.range(0, 4));
    o->transform().setLocalEulerAngles({r.range(0.f, 360.f), r.range(0.f, 360.f), r.range(0.f, 360.f)});
    o->transform().setLocalScale({r.range(0.5f, 1.5f), r.range(0.5f, 1.5f), r.range(0.5f, 1.5f)});
    Collider* c = addRandomVolume(o, r);
    c->setIsTrigger(r.value() < 0.7f);
    colliders.push_back(c);
  }
  // Spread along a column, then a wall, then a floor, so the sweep runs along every axis.
  const glm::vec3 spreads[] = {{2, 12, 2}, {12, 4, 1}, {2, 2, 12}};
  auto place = [&](Collider* c, glm::vec3 spread) {
    c->transform().setPosition(
        {r.range(-spread.x, spread.x), r.range(-spread.y, spread.y), r.range(-spread.z, spread.z)});
  };
  int touching = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const glm::vec3 spread = spreads[(frame / 20) % 3];
    for (Collider* c : colliders) {
      if (frame % 20 == 0 || r.value() < 0.15f) place(c, spread);
      if (r.value() < 0.02f) c->gameObject().setLayer(r.range(0, 4));
      if (r.value() < 0.02f) c->setIsTrigger(!c->isTrigger());
    }
    if (frame % 7 == 3) world.setLayerCollision(0, 3, frame % 2 == 0);
    step();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        Collider& a = *colliders[i];
        Collider& b = *colliders[j];
        const bool expected = (a.isTrigger() || b.isTrigger()) &&
                              world.layersCollide(a.gameObject().layer(), b.gameObject().layer()) &&
                              overlaps(a.worldShape(), b.worldShape());
        touching += expected;
        ASSERT_EQ(world.isTouching(a, b), expected) << "frame " << frame << " pair " << i << ", " << j;
      }
    }
  }
  EXPECT_GT(touching, 60 * 50);  // busy enough to mean something
}

// Volumes join and leave the world between steps (switched off, their object hidden, destroyed,
// new ones made) while others move: the world's own bookkeeping of who is where follows, and the
// pairs stay those of testing every pair directly.
TEST_F(PhysicsTest, PairsStayRightWhileVolumesComeAndGo) {
  Random r(11);
  std::vector<Collider*> colliders;
  auto make = [&] {
    Object* o = Object::create("v");
    o->transform().setPosition({r.range(-1.f, 1.f), r.range(-3.f, 3.f), r.range(-1.f, 1.f)});
    Collider* c = addRandomVolume(o, r);
    c->setIsTrigger(r.value() < 0.6f);
    colliders.push_back(c);
  };
  for (int i = 0; i < 80; ++i) make();
  int touching = 0;
  for (int frame = 0; frame < 80; ++frame) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      Collider* c = colliders[i];
      const float roll = r.value();
      if (roll < 0.04f) {
        c->setEnabled(!c->enabled());
      } else if (roll < 0.08f) {
        c->gameObject().setActive(!c->gameObject().activeSelf());
      } else if (roll < 0.1f) {
        destroy(&c->gameObject());
        colliders[i] = colliders.back();
        colliders.pop_back();
        make();
      } else if (roll < 0.25f) {
        c->transform().setPosition(c->transform().position() + r.insideUnitSphere() * 0.8f);
      }
    }
    step();
    for (std::size_t i = 0; i < colliders.size(); ++i)
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        Collider& a = *colliders[i];
        Collider& b = *colliders[j];
        const bool expected = a.isActiveAndEnabled() && b.isActiveAndEnabled() && (a.isTrigger() || b.isTrigger()) &&
                              overlaps(a.worldShape(), b.worldShape());
        touching += expected;
        ASSERT_EQ(world.isTouching(a, b), expected) << "frame " << frame << " pair " << i << ", " << j;
      }
  }
  EXPECT_GT(touching, 600);  // busy enough to mean something (about 750-850 with either library)
}
