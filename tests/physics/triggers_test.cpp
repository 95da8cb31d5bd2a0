// Enter, stay and exit as volumes meet and part, the layer matrix, and pairs that end because a
// collider leaves the world.
#include <functional>

#include "physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {
using Lines = Journal;
}

TEST_F(PhysicsTest, PairEntersStaysAndExitsOnBothObjects) {
  Object* a = make("a");
  a->addComponent<SphereCollider>(glm::vec3(0.f), 0.5f);
  Object* b = make("b", {3, 0, 0});
  b->addComponent<BoxCollider>();
  step();
  EXPECT_TRUE(take().empty());

  b->transform().setPosition({0.9f, 0, 0});
  step();
  EXPECT_EQ(take(), (Lines{"a enter b", "b enter a"}));
  step(2);
  EXPECT_EQ(take(), (Lines{"a stay b", "b stay a", "a stay b", "b stay a"}));
  b->transform().setPosition({1.1f, 0, 0});
  step();
  EXPECT_EQ(take(), (Lines{"a exit b", "b exit a"}));
  step();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(world.pairCount(), 0);
}

TEST_F(PhysicsTest, OnlyDisabledComponentsAndNonTriggerPairsStaySilent) {
  Object* a = make("a");
  auto* ca = a->addComponent<SphereCollider>();
  Object* b = make("b", {0.5f, 0, 0});
  auto* cb = b->addComponent<SphereCollider>();
  ca->setIsTrigger(false);
  cb->setIsTrigger(false);
  step(2);
  EXPECT_TRUE(take().empty());

  cb->setIsTrigger(true);  // one trigger is enough
  b->getComponent<Recorder>()->setEnabled(false);
  step();
  EXPECT_EQ(take(), (Lines{"a enter b"}));
}

TEST_F(PhysicsTest, LayerMatrixSilencesOnlyTheForbiddenPairs) {
  world.setLayerCollision(3, 5, false);
  EXPECT_FALSE(world.layersCollide(5, 3));
  EXPECT_TRUE(world.layersCollide(3, 3));
  EXPECT_TRUE(world.layersCollide(3, 4));

  Object* a = make("a");
  a->setLayer(3);
  a->addComponent<SphereCollider>();
  Object* b = make("b", {0.5f, 0, 0});
  b->setLayer(5);
  b->addComponent<SphereCollider>();
  Object* c = make("c", {-0.5f, 0, 0});
  c->setLayer(4);
  c->addComponent<SphereCollider>();
  step();
  EXPECT_EQ(take(), (Lines{"a enter c", "c enter a", "b enter c", "c enter b"}));

  // Nothing moves: changes of the matrix or of a layer alone must still start and end pairs.
  world.setLayerCollision(3, 5, true);
  world.setLayerCollision(3, 4, false);
  step();
  // Hooks come in the order the colliders were made.
  EXPECT_EQ(take(), (Lines{"a enter b", "b enter a", "a exit c", "c exit a", "b stay c", "c stay b"}));
  b->setLayer(4);
  step();
  EXPECT_EQ(take(), (Lines{"a exit b", "b exit a", "b stay c", "c stay b"}));
}

TEST_F(PhysicsTest, VolumesFollowTheirParentsPoseAndScale) {
  Object* target = make("target", {2, 0, 0});
  target->addComponent<SphereCollider>(glm::vec3(0.f), 0.5f);
  Object* parent = Object::create("parent");
  Object* child = make("child", {0, 0, 0}, parent);
  child->addComponent<CylinderCollider>(glm::vec3(0.f), 0.5f, 1.f);
  step();
  EXPECT_TRUE(take().empty());

  // Widening the parent widens the child's cylinder to radius 1.6: it reaches the sphere.
  parent->transform().setLocalScale({3.2f, 1, 1});
  step();
  EXPECT_EQ(take(), (Lines{"target enter child", "child enter target"}));
  // Tipping the parent about z lays the cylinder along x: only its short height points at the sphere.
  parent->transform().setLocalEulerAngles({0, 0, 90});
  step();
  EXPECT_EQ(take(), (Lines{"target exit child", "child exit target"}));
  // Moving the parent carries the child along.
  parent->transform().setPosition({1.1f, 0, 0});
  step();
  EXPECT_EQ(take(), (Lines{"target enter child", "child enter target"}));
}

namespace {
struct Leave {
  const char* name;
  std::function<void(Object* leaver, Collider* c)> leave;
  std::function<void(Object* leaver, Collider* c)> comeBack;  // null: gone for good
  Lines atOnce;                                               // hooks run by `leave` itself
  Lines withNextFrame;                                        // hooks run by the following frame
};
}  // namespace

TEST_F(PhysicsTest, ColliderLeavingTheWorldEndsItsPairs) {
  // Disabling and deactivating end the pair at once; a destroy ends it with the frame it takes
  // effect in. Components that are inactive or being destroyed hear nothing.
  const Lines stays = {"stay stay leaver", "leaver stay stay"};
  const Lines bothExit = {"stay exit leaver", "leaver exit stay"};
  const Lines otherExits = {"stay exit leaver"};
  auto then = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Leave> cases = {
      {"collider disabled",
       [](Object*, Collider* c) { c->setEnabled(false); },
       [](Object*, Collider* c) { c->setEnabled(true); },
       bothExit,
       {}},
      {"object deactivated",
       [](Object* o, Collider*) { o->setActive(false); },
       [](Object* o, Collider*) { o->setActive(true); },
       otherExits,
       {}},
      {"parent deactivated",
       [](Object* o, Collider*) { o->parent()->setActive(false); },
       [](Object* o, Collider*) { o->parent()->setActive(true); },
       otherExits,
       {}},
      {"object destroyed", [](Object* o, Collider*) { destroy(o); }, nullptr, {}, then(stays, otherExits)},
      {"parent destroyed", [](Object* o, Collider*) { destroy(o->parent()); }, nullptr, {}, then(stays, otherExits)},
      {"collider destroyed", [](Object*, Collider* c) { destroy(c); }, nullptr, {}, then(stays, bothExit)},
  };
  for (const Leave& k : cases) {
    SCOPED_TRACE(k.name);
    Object* stay = make("stay", {100, 0, 0});
    stay->addComponent<SphereCollider>();
    Object* holder = Object::create("holder");
    const Ref<Object> holderRef(holder);  // some cases destroy it
    holder->transform().setPosition({100, 0, 0});
    Object* leaver = make("leaver", {100.5f, 0, 0}, holder);
    Collider* c = leaver->addComponent<BoxCollider>();
    step();
    EXPECT_EQ(take(), (Lines{"stay enter leaver", "leaver enter stay"}));

    k.leave(leaver, c);
    EXPECT_EQ(take(), k.atOnce);
    step();
    EXPECT_EQ(take(), k.withNextFrame);
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world.pairCount(), 0);
    if (k.comeBack) {
      k.comeBack(leaver, c);
      step();
      EXPECT_EQ(take(), (Lines{"stay enter leaver", "leaver enter stay"}));
    }
    destroy(Ref<Object>(stay));
    destroy(holderRef);
    step();
    take();
    EXPECT_EQ(world.colliderCount(), 0);
  }
}

TEST_F(PhysicsTest, LeavingColliderEndsOnlyItsOwnPairsInJoiningOrder) {
  // The middle one pairs with one that joined before it and one after; the pair between those
  // two lives on, and more leaves before the next step find only what is left.
  Object* first = make("first", {200, 0, 0});
  auto* a = first->addComponent<SphereCollider>();
  Object* middle = make("middle", {200, 0, 0});
  auto* m = middle->addComponent<SphereCollider>();
  Object* last = make("last", {200, 0, 0});
  auto* z = last->addComponent<SphereCollider>();
  step();
  take();
  ASSERT_EQ(world.pairCount(), 3);

  m->setEnabled(false);
  EXPECT_EQ(take(), (Lines{"first exit middle", "middle exit first", "middle exit last", "last exit middle"}));
  EXPECT_EQ(world.pairCount(), 1);
  EXPECT_TRUE(world.isTouching(*a, *z));
  EXPECT_FALSE(world.isTouching(*a, *m));

  z->setEnabled(false);
  EXPECT_EQ(take(), (Lines{"first exit last", "last exit first"}));
  EXPECT_EQ(world.pairCount(), 0);
  z->setEnabled(true);
  step();
  EXPECT_EQ(take(), (Lines{"first enter last", "last enter first"}));
  step();
  EXPECT_EQ(take(), (Lines{"first stay last", "last stay first"}));

  m->setEnabled(true);
  step();
  a->setEnabled(false);
  take();
  EXPECT_EQ(world.pairCount(), 1);
  EXPECT_TRUE(world.isTouching(*m, *z));
  for (Object* o : {first, middle, last}) destroy(o);
  step();
  EXPECT_EQ(world.pairCount(), 0);
}
