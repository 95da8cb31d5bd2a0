#pragma once
// A runtime with a physics world, and a component that writes down the trigger hooks it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace physics_test {

using Journal = std::vector<std::string>;

// Writes "<own object> <hook> <other collider's object>".
class Recorder : public eng::Component {
 public:
  explicit Recorder(Journal* journal) : journal_(journal) {}
  void onTriggerEnter(eng::Collider& other) override { note("enter", other); }
  void onTriggerStay(eng::Collider& other) override { note("stay", other); }
  void onTriggerExit(eng::Collider& other) override { note("exit", other); }

 private:
  void note(const char* hook, eng::Collider& other) {
    journal_->push_back(gameObject().name() + " " + hook + " " + other.gameObject().name());
  }
  Journal* journal_;
};

struct PhysicsTest : ::testing::Test {
  eng::Runtime rt;
  eng::PhysicsWorld world;
  Journal journal;

  PhysicsTest() { rt.addSystem(&world); }

  // One frame of exactly one fixed step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.frame(eng::Time::kFixedDeltaTime);
  }
  Journal take() { return std::exchange(journal, {}); }

  eng::Object* make(const std::string& name, glm::vec3 position = glm::vec3(0.f), eng::Object* parent = nullptr) {
    eng::Object* o = eng::Object::create(name, parent);
    o->transform().setPosition(position);
    o->addComponent<Recorder>(&journal);
    return o;
  }
};

}  // namespace physics_test
