// A full physics step allocates nothing once the scene has settled into its rhythm.
#include <glm/gtc/constants.hpp>

#include "physics/physics_fixture.h"
#include "support/allocation_counter.h"

using allocation_counting::allocations;

using namespace eng;
using namespace physics_test;

namespace {

// Counts hooks without allocating.
class Counter : public Component {
 public:
  long hooks = 0;
  void onTriggerEnter(Collider&) override { ++hooks; }
  void onTriggerStay(Collider&) override { ++hooks; }
  void onTriggerExit(Collider&) override { ++hooks; }
};

}  // namespace

TEST_F(PhysicsTest, SteadyStepsDoNotAllocate) {
  // A column of fruit rings with their ring volumes, a ring sweeping up and down it, drifting
  // bodies, and plenty of objects with no volume at all: about a thousand objects in all.
  constexpr int kRings = 20, kFruitsPerRing = 16;
  std::vector<Counter*> counters;
  for (int ring = 0; ring < kRings; ++ring) {
    Object* layer = Object::create("layer");
    layer->transform().setPosition({0, -0.4f * float(ring), 0});
    layer->addComponent<CylinderCollider>(glm::vec3(0.f), 0.6f, 0.3f);
    counters.push_back(layer->addComponent<Counter>());
    for (int i = 0; i < kFruitsPerRing; ++i) {
      const float angle = glm::two_pi<float>() * float(i) / kFruitsPerRing;
      Object* fruit = Object::create("fruit", layer);
      fruit->transform().setLocalPosition({0.5f * std::cos(angle), 0, 0.5f * std::sin(angle)});
      fruit->addComponent<SphereCollider>(glm::vec3(0.f), 0.15f);
      counters.push_back(fruit->addComponent<Counter>());
    }
  }
  Object* slicer = Object::create("slicer");
  slicer->addComponent<CylinderCollider>(glm::vec3(0.f), 0.5f, 0.1f);
  slicer->addComponent<Rigidbody>()->setIsKinematic(true);
  std::vector<Rigidbody*> drifters;
  for (int i = 0; i < 10; ++i) {
    Object* o = Object::create("drifter");
    o->transform().setPosition({1.f, -0.8f * float(i), 0});
    o->addComponent<SphereCollider>(glm::vec3(0.f), 0.2f);
    auto* body = o->addComponent<Rigidbody>();
    body->setUseGravity(false);
    drifters.push_back(body);
  }
  for (int i = 0; i < 640; ++i) Object::create("scenery")->addComponent<Counter>();

  // Everything repeats every kPeriod steps, so the first period sees the largest step there is.
  constexpr int kPeriod = 100;
  auto move = [&](int k) {
    const int phase = k % kPeriod;
    const float t = float(phase < kPeriod / 2 ? phase : kPeriod - phase) / float(kPeriod / 2);
    slicer->transform().setPosition({0, -8.f * t, 0});
    slicer->transform().setLocalScale({1.f + t, 1.f, 1.f + t});
    for (Rigidbody* d : drifters) d->setVelocity({phase < kPeriod / 2 ? -2.f : 2.f, 0, 0});
  };
  for (int k = 0; k < kPeriod; ++k) {
    move(k);
    step();
  }
  const long before = allocations.load();
  allocation_counting::counting = true;
  for (int k = kPeriod; k < 3 * kPeriod; ++k) {
    move(k);
    world.fixedStep(Time::kFixedDeltaTime);
  }
  allocation_counting::counting = false;
  EXPECT_EQ(allocations.load() - before, 0);

  long hooks = 0;
  for (Counter* c : counters) hooks += c->hooks;
  EXPECT_GT(hooks, 100000);  // the steps did real work
  EXPECT_GT(world.pairCount(), 300);
}
