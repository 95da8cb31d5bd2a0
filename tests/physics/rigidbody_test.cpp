// Rigid bodies: gravity, the force modes, kinematic bodies and turning, stepped by the frame loop.
#include <glm/gtc/constants.hpp>

#include "physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {
constexpr float kDt = Time::kFixedDeltaTime;
using Lines = Journal;
}  // namespace

TEST_F(PhysicsTest, BodyFallsUnderGravityByTheSemiImplicitEulerDistance) {
  Object* o = Object::create("body");
  o->transform().setPosition({1, 10, 2});
  auto* body = o->addComponent<Rigidbody>();
  constexpr int kSteps = 50;
  step(kSteps);
  // Velocity first, then position: after n steps the drop is g dt^2 n (n + 1) / 2.
  const float g = 9.81f;
  EXPECT_NEAR(body->velocity().y, -g * kDt * kSteps, 1e-4f);
  EXPECT_NEAR(o->transform().position().y, 10.f - g * kDt * kDt * kSteps * (kSteps + 1) / 2.f, 1e-4f);
  EXPECT_FLOAT_EQ(o->transform().position().x, 1.f);
  EXPECT_FLOAT_EQ(o->transform().position().z, 2.f);

  world.setGravity({0, 0, 0});
  body->setVelocity({0, 0, 0});
  step(5);
  EXPECT_NEAR(o->transform().position().y, 10.f - g * kDt * kDt * kSteps * (kSteps + 1) / 2.f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityOnceAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    float mass;
    glm::vec3 expected;  // velocity after the step, for a push of (10, 0, -4)
  };
  const Case cases[] = {
      {ForceMode::Force, 2.f, glm::vec3(10, 0, -4) / 2.f * kDt},
      {ForceMode::Acceleration, 2.f, glm::vec3(10, 0, -4) * kDt},
      {ForceMode::Impulse, 2.f, glm::vec3(10, 0, -4) / 2.f},
      {ForceMode::VelocityChange, 2.f, glm::vec3(10, 0, -4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Object* o = Object::create("body");
    auto* body = o->addComponent<Rigidbody>();
    body->setMass(c.mass);
    body->setUseGravity(false);
    body->addForce({10, 0, -4}, c.mode);
    step();
    EXPECT_NEAR(glm::distance(body->velocity(), c.expected), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(o->transform().position(), c.expected * kDt), 0.f, 1e-6f);
    step();  // one-off: the velocity stays
    EXPECT_NEAR(glm::distance(body->velocity(), c.expected), 0.f, 1e-5f);
    destroy(o);
  }
}

TEST_F(PhysicsTest, KinematicBodyIsLeftWhereCodePutsIt) {
  Object* o = Object::create("body");
  auto* body = o->addComponent<Rigidbody>();
  body->setIsKinematic(true);
  body->addForce({0, 100, 0}, ForceMode::Impulse);
  step(10);
  EXPECT_EQ(o->transform().position(), glm::vec3(0.f));

  // Forces given while kinematic do not linger to the moment it is released.
  body->setIsKinematic(false);
  body->setUseGravity(false);
  step();
  EXPECT_EQ(body->velocity(), glm::vec3(0.f));
}

TEST_F(PhysicsTest, AngularVelocityTurnsTheObject) {
  Object* o = Object::create("spinner");
  auto* body = o->addComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setAngularDrag(0.f);
  body->setAngularVelocity({0, glm::pi<float>(), 0});
  step(50);  // one second: half a turn
  EXPECT_NEAR(glm::distance(o->transform().forward(), glm::vec3(0, 0, -1)), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, FallingBodyCarriesItsChildVolumeIntoATriggerOnTime) {
  Object* floor = make("floor", {0, -1.5f, 0});
  floor->addComponent<BoxCollider>(glm::vec3(0.f), glm::vec3(4, 1, 4));  // top at y = -1
  Object* fruit = Object::create("fruit");
  fruit->addComponent<Rigidbody>();
  Object* skin = make("skin", {0, 0, 0}, fruit);
  skin->addComponent<SphereCollider>(glm::vec3(0.f), 0.1f);

  // The sphere's bottom reaches the floor once the drop passes 0.9.
  int expected = 0;
  while (9.81f * kDt * kDt * float(expected) * float(expected + 1) / 2.f < 0.9f) ++expected;
  step(expected - 1);
  EXPECT_TRUE(take().empty());
  step();
  EXPECT_EQ(take(), (Lines{"floor enter skin", "skin enter floor"}));
}
