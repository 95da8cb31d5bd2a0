// Hooks that destroy, deactivate or free objects while the step is still delivering.
#include <algorithm>
#include <set>

#include "physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

using Lines = Journal;

// Runs `action` with the other collider the first time it enters.
class OnFirstEnter : public Component {
 public:
  explicit OnFirstEnter(std::function<void(Collider&)> action) : action_(std::move(action)) {}
  void onTriggerEnter(Collider& other) override {
    if (auto action = std::exchange(action_, nullptr)) action(other);
  }

 private:
  std::function<void(Collider&)> action_;
};

}  // namespace

TEST_F(PhysicsTest, HookDestroyingTheOtherObjectEndsThePairWithTheFrame) {
  Object* a = make("a");
  a->addComponent<SphereCollider>();
  a->addComponent<OnFirstEnter>([](Collider& other) { destroy(&other.gameObject()); });
  Object* b = make("b", {0.5f, 0, 0});
  b->addComponent<SphereCollider>();
  step();
  // b lives to the end of the frame and still hears its enter.
  EXPECT_EQ(take(), (Lines{"a enter b", "b enter a", "a exit b"}));
  step();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(world.colliderCount(), 1);
}

TEST_F(PhysicsTest, HookFreeingObjectsAtOnceSkipsTheirPendingHooks) {
  // a meets b and c; b and c meet too. a's first hook frees b on the spot, so every event still
  // queued for b must be dropped, and those that b had begun must end.
  Object* a = make("a");
  a->addComponent<SphereCollider>();
  Object* b = make("b", {0.5f, 0, 0});
  b->addComponent<SphereCollider>();
  Object* c = make("c", {0.25f, 0.3f, 0});
  c->addComponent<SphereCollider>();
  a->addComponent<OnFirstEnter>([this](Collider& other) { rt.destroyObjectNow(&other.gameObject()); });
  step();
  EXPECT_EQ(take(), (Lines{"a enter b", "a exit b", "a enter c", "c enter a"}));
  step();
  EXPECT_EQ(take(), (Lines{"a stay c", "c stay a"}));
  EXPECT_EQ(world.pairCount(), 1);
}

TEST_F(PhysicsTest, HookDeactivatingAnObjectDropsItsUnannouncedPairs) {
  // b's pairs are new this step; a's hook switches b off before they are announced, so nobody
  // hears of b at all, and no exit arrives without its enter.
  Object* a = make("a");
  a->addComponent<SphereCollider>();
  Object* c = make("c", {-0.5f, 0, 0});
  c->addComponent<SphereCollider>();
  Object* b = make("b", {0.2f, 0.3f, 0});
  b->addComponent<SphereCollider>();
  a->addComponent<OnFirstEnter>([b](Collider&) { b->setActive(false); });
  step();
  EXPECT_EQ(take(), (Lines{"a enter c", "c enter a"}));
  b->setActive(true);
  step();
  EXPECT_EQ(take(), (Lines{"a stay c", "c stay a", "a enter b", "b enter a", "c enter b", "b enter c"}));
}

namespace {

Random* chaosRandom = nullptr;
std::vector<Ref<Object>>* chaosPool = nullptr;
int violations = 0;

// Checks that its own hooks come in a sensible order, and now and then upsets the scene.
class Probe : public Component {
 public:
  std::set<int> inside;  // instance ids of the colliders we are in

  void onDisable() override { inside.clear(); }  // inactive objects hear no exits
  void onTriggerEnter(Collider& other) override {
    violations += inside.insert(other.instanceId()).second ? 0 : 1;
    meddle();
  }
  void onTriggerStay(Collider& other) override {
    violations += inside.count(other.instanceId()) ? 0 : 1;
    meddle();
  }
  void onTriggerExit(Collider& other) override {
    violations += inside.erase(other.instanceId()) ? 0 : 1;
    meddle();
  }

 private:
  void meddle() {
    Random& r = *chaosRandom;
    if (r.value() > 0.08f) return;
    Object* target = (*chaosPool)[static_cast<std::size_t>(r.range(0, int(chaosPool->size())))].get();
    if (!target || target->destroyPending()) return;
    switch (r.range(0, 6)) {
      case 0: target->setActive(!target->activeSelf()); break;
      case 1: {
        Collider* c = target->getComponent<Collider>();
        c->setEnabled(!c->enabled());
        break;
      }
      case 2: destroy(target); break;
      case 3:
        // May free this very component: nothing of it may be touched afterwards.
        Runtime::current().destroyObjectNow(target);
        return;
      default: target->transform().setPosition(r.insideUnitSphere() * 1.5f); break;
    }
  }
};

}  // namespace

TEST_F(PhysicsTest, HookOrderStaysSoundWhileHooksUpsetTheScene) {
  Random random(99);
  std::vector<Ref<Object>> pool;
  chaosRandom = &random;
  chaosPool = &pool;
  violations = 0;
  auto spawn = [&](int i) {
    Object* o = Object::create("o" + std::to_string(i));
    o->transform().setPosition(random.insideUnitSphere() * 1.5f);
    switch (i % 4) {
      case 0: o->addComponent<SphereCollider>(glm::vec3(0.f), 0.4f); break;
      case 1: o->addComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(0.6f)); break;
      case 2: o->addComponent<CapsuleCollider>(glm::vec3(0.f), 0.2f, 1.f, Axis::X); break;
      default: o->addComponent<CylinderCollider>(glm::vec3(0.f), 0.3f, 0.6f); break;
    }
    o->addComponent<Probe>();
    return Ref<Object>(o);
  };
  for (int i = 0; i < 30; ++i) pool.push_back(spawn(i));

  int hooksSeen = 0;
  for (int frame = 0; frame < 400; ++frame) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (!pool[i]) pool[i] = spawn(int(i));
      if (random.value() < 0.1f) pool[i]->setActive(true);
      if (random.value() < 0.3f) pool[i]->transform().setPosition(random.insideUnitSphere() * 1.5f);
    }
    step();
    ASSERT_EQ(violations, 0) << "frame " << frame;
    // What each probe believes matches the pairs the world holds.
    for (auto& ref : pool) {
      Object* o = ref.get();
      if (!o || !o->activeInHierarchy()) continue;
      Collider* mine = o->getComponent<Collider>();
      Probe* probe = o->getComponent<Probe>();
      if (!mine->enabled()) continue;
      hooksSeen += int(probe->inside.size());
      for (auto& otherRef : pool) {
        Object* other = otherRef.get();
        if (!other || other == o) continue;
        Collider* theirs = other->getComponent<Collider>();
        EXPECT_EQ(world.isTouching(*mine, *theirs), probe->inside.count(theirs->instanceId()) == 1)
            << "frame " << frame << " " << o->name() << " / " << other->name();
      }
    }
  }
  EXPECT_GT(hooksSeen, 1000);  // the scene was busy enough to prove something
  chaosRandom = nullptr;
  chaosPool = nullptr;
}
