/*
 * Checks particle emission, lifetime, playback control, motion and appearance by counting and
 * reading live particles. Each test takes a system from make(), overrides the settings it is
 * about, then moves time on either through the runtime's frame loop with frames() or directly with
 * simulate(). Steps are chosen so that the expected counts can be worked out by hand from rate,
 * bursts and seconds. Tests that only need particles to look at create them with emit(), which
 * does not depend on the emission rate.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "alloc_counter.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own runtime and no system
// carries over from another.
struct ParticleTest : ::testing::Test {
  Runtime rt;
  // A system that emits 10 per second for a long life, from one point at rest.
  ParticleSystem* make(const char* name = "fx", Object* parent = nullptr) {
    Object* o = Object::create(name, parent);
    auto* ps = o->addComponent<ParticleSystem>();
    // Longer than any test runs, so unless a test shortens it, the live count equals the number
    // emitted.
    ps->main.startLifetime = 100.f;
    ps->main.startSpeed = 0.f;
    ps->main.duration = 5.f;
    ps->shape.enabled = false;
    return ps;
  }
  // With the default step, 50 frames make one second, which at 10 per second is 10 particles.
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) rt.frame(dt);
  }
};

}  // namespace

TEST_F(ParticleTest, RateOverTimeEmitsRateTimesSeconds) {
  // The frame loop feeds the system its frame time; any split of one second gives ten.
  ParticleSystem* ps = make();
  frames(50);
  EXPECT_EQ(ps->particleCount(), 10);

  for (float dt : {1.f / 60.f, 0.05f, 0.1f, 0.25f, 1.f}) {
    ParticleSystem* q = make("direct");
    q->main.playOnAwake = false;
    q->play();
    // The margin absorbs rounding in t: a sum landing just under 1 would otherwise run one step
    // too many, and at 0.1 s that step would emit an eleventh particle.
    for (float t = 0.f; t < 1.f - 1e-4f; t += dt) q->simulate(dt);
    EXPECT_EQ(q->particleCount(), 10) << "step " << dt;
  }
}

TEST_F(ParticleTest, RateCurveIsReadOverTheCycle) {
  ParticleSystem* ps = make();
  ps->main.duration = 2.f;
  ps->main.loop = false;
  // The curve is read at the fraction of the duration that has passed: after 1 s of 2 the rate is
  // 10. The area is half of 2 s times 20, so 20 particles.
  ps->emission.rateOverTime = MinMaxCurve(20.f, Curve::linear(0.f, 0.f, 1.f, 1.f));  // 0 to 20 per second
  for (int i = 0; i < 200; ++i) ps->simulate(0.01f);
  EXPECT_NEAR(static_cast<float>(ps->particleCount()), 20.f, 1.f);  // the area under the ramp
}

TEST_F(ParticleTest, BurstsAddTheirCountAtTheirTime) {
  ParticleSystem* ps = make();
  ps->emission.bursts.push_back({0.5f, 7.f});
  ps->emission.bursts.push_back({0.f, 3.f, 3, 0.1f});  // three cycles 0.1 s apart
  // One step passes all three cycles of the second burst, at 0, 0.1 and 0.2 s, and has to fire
  // each of them.
  ps->simulate(0.25f);
  // 0.25 s at 10 per second is 2.5: two particles now, with the half kept for later. At 0.55 s the
  // total is 5.5, so five have come from the rate.
  EXPECT_EQ(ps->particleCount(), 2 + 9);
  ps->simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 5 + 9 + 7);

  // A looping system fires its bursts again each cycle.
  ParticleSystem* loop = make("loop");
  loop->emission.rateOverTime = 0.f;
  loop->main.duration = 1.f;
  loop->emission.bursts.push_back({0.2f, 4.f});
  for (int i = 0; i < 300; ++i) loop->simulate(0.01f);
  // Three seconds hold three cycles, with bursts of four at 0.2, 1.2 and 2.2 s.
  EXPECT_EQ(loop->particleCount(), 12);
}

TEST_F(ParticleTest, ReplacingTheRateWithZeroStopsEmissionAndRestoringResumes) {
  ParticleSystem* ps = make();
  frames(25);
  ASSERT_EQ(ps->particleCount(), 5);
  const MinMaxCurve saved = ps->emission.rateOverTime;  // the game keeps the authored rate
  ps->emission.rateOverTime = 0.f;
  frames(50);
  EXPECT_EQ(ps->particleCount(), 5);
  // A zero rate is not a stop: the system keeps playing, which is why restoring the rate is enough
  // to resume.
  EXPECT_TRUE(ps->isPlaying());
  ps->emission.rateOverTime = saved;
  frames(50);
  // 5 from before and 10 from the last second; the silent second leaves no backlog.
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = make();
  ps->main.startLifetime = 0.5f;
  ps->main.loop = false;
  ps->main.duration = 1.f;
  ps->emission.rateOverTime = 0.f;
  ps->emission.bursts.push_back({0.f, 4.f});
  frames(20);  // 0.4 s
  EXPECT_EQ(ps->particleCount(), 4);
  frames(10);  // 0.6 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());  // the cycle has not ended yet
  // 55 frames make 1.1 s, past the 1 s cycle. With looping off the system then stops by itself,
  // with no call to stop().
  frames(25);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  // Counts every particle emitted, including those already dead.
  EXPECT_EQ(ps->emittedCount(), 4);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesLiveOn) {
  ParticleSystem* ps = make();
  frames(50);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isAlive());
  frames(50);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  ps->play();
  frames(10);
  EXPECT_EQ(ps->particleCount(), 2);
  // The first argument extends the stop to child systems, the second also removes the live
  // particles.
  ps->stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);

  ParticleSystem* idle = make("idle");
  idle->stop();
  idle->emit(3);
  EXPECT_EQ(idle->particleCount(), 3);  // emitting by hand works while stopped
  EXPECT_FALSE(idle->isPlaying());
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
  ParticleSystem* parent = make("parent");
  ParticleSystem* child = make("child", &parent->gameObject());
  ParticleSystem* grandChild = make("grandchild", &child->gameObject());
  // All three are stopped first, so that finding the lower two playing shows that play() reached
  // them.
  parent->stop();
  child->stop();
  grandChild->stop();
  parent->play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandChild->isPlaying());
  parent->stop(false);
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  // The parent is already stopped, yet the call must still pass on through the child to the
  // grandchild.
  parent->stop();
  EXPECT_FALSE(grandChild->isPlaying());
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysAgain) {
  ParticleSystem* ps = make();
  frames(50);
  // Clearing and restarting happen within setActive itself: no frame runs before the checks.
  ps->gameObject().setActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().setActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsTheStorage) {
  ParticleSystem* ps = make();
  ps->main.maxParticles = 8;
  ps->emission.bursts.push_back({0.f, 50.f});
  ps->simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSystem* ps = make();
    ps->main.simulationSpace = space;
    ps->main.playOnAwake = false;
    ps->gameObject().transform().setPosition({5, 0, 0});
    ps->emit(1);
    ps->gameObject().transform().setPosition({9, 0, 0});
    ps->simulate(0.1f);
    const glm::vec3 p = ps->particles().at(0).position;
    // A world-space particle keeps the place it was emitted, (5, 0, 0), when its object moves to
    // 9. A local one is stored relative to the object, so its position stays zero.
    EXPECT_EQ(p, space == SimulationSpace::World ? glm::vec3(5, 0, 0) : glm::vec3(0, 0, 0));
  }
}

TEST_F(ParticleTest, GravitySpeedAndDirectionMoveParticles) {
  ParticleSystem* ps = make();
  ps->main.playOnAwake = false;
  ps->main.gravityModifier = 1.f;
  ps->main.simulationSpace = SimulationSpace::World;
  ps->emit(1);
  for (int i = 0; i < 10; ++i) ps->simulate(0.1f);
  // From rest, ten steps of 0.1 s add one second of gravity, so the speed equals the acceleration
  // in number.
  EXPECT_NEAR(ps->particles()[0].velocity.y, ParticleSystem::worldGravity().y, 1e-4f);

  // Without a shape, particles leave along the object's forward axis.
  ParticleSystem* fwd = make("forward");
  fwd->main.playOnAwake = false;
  fwd->main.startSpeed = 2.f;
  fwd->main.simulationSpace = SimulationSpace::World;
  // A quarter turn about y takes forward from +z to +x; speed 2 for 0.5 s then covers 1 unit.
  fwd->gameObject().transform().setEulerAngles({0, 90, 0});
  fwd->emit(1);
  fwd->simulate(0.5f);
  const glm::vec3 p = fwd->particles()[0].position;
  EXPECT_NEAR(p.x, 1.f, 1e-4f);
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
}

TEST_F(ParticleTest, EmitterShapesPlaceAndAimParticles) {
  struct Case {
    EmitterShape shape;
    float thickness;
  };
  for (const Case c :
       {Case{EmitterShape::Sphere, 0.f}, Case{EmitterShape::Sphere, 1.f}, Case{EmitterShape::Hemisphere, 0.f},
        Case{EmitterShape::Cone, 1.f}, Case{EmitterShape::Circle, 0.f}}) {
    ParticleSystem* ps = make();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 1.f;
    ps->shape.enabled = true;
    ps->shape.shape = c.shape;
    ps->shape.radius = 2.f;
    ps->shape.angle = 30.f;
    ps->shape.radiusThickness = c.thickness;
    // No time is simulated before the checks, so they see the starting positions and velocities.
    ps->emit(200);
    for (const Particle& p : ps->particles()) {
      const float r = glm::length(p.position);
      const glm::vec3 dir = glm::normalize(p.velocity);
      switch (c.shape) {
        case EmitterShape::Sphere:
        case EmitterShape::Hemisphere:
          if (c.thickness == 0.f) {
            ASSERT_NEAR(r, 2.f, 1e-4f);
          }
          ASSERT_LE(r, 2.f + 1e-4f);
          // A positive dot product only asks that the particle moves away from the centre; the
          // circle below must be exactly radial.
          ASSERT_GT(glm::dot(dir, p.position), 0.f);  // outward
          if (c.shape == EmitterShape::Hemisphere) {
            ASSERT_GE(p.position.z, 0.f);
          }
          break;
        case EmitterShape::Cone:
          ASSERT_LE(r, 2.f + 1e-4f);
          ASSERT_EQ(p.position.z, 0.f);
          // The angle is measured from the z axis to the cone's side, so z is at least cos 30,
          // about 0.866.
          ASSERT_GE(dir.z, std::cos(glm::radians(30.f)) - 1e-4f);  // within the cone
          break;
        case EmitterShape::Circle:
          ASSERT_NEAR(r, 2.f, 1e-4f);
          ASSERT_NEAR(glm::dot(dir, p.position / r), 1.f, 1e-4f);
          break;
      }
    }
  }
}

TEST_F(ParticleTest, SizeAndColourFollowTheParticlesAge) {
  ParticleSystem* ps = make();
  ps->main.playOnAwake = false;
  ps->main.startLifetime = 2.f;
  ps->main.startSize = 0.5f;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = MinMaxCurve(1.f, Curve::linear(0.f, 1.f, 1.f, 0.f));
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient(Color(1, 1, 1, 1), Color(1, 0, 0, 0));
  ps->emit(1);
  // Half of the 2 s life: the size curve gives 0.5 of the starting 0.5, and green and alpha are
  // half way from 1 to 0.
  ps->simulate(1.f);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.size, 0.25f, 1e-5f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, SteadyFramesDoNotAllocate) {
  ParticleSystem* ps = make();
  ps->main.startLifetime = 1.f;
  ps->emission.rateOverTime = 200.f;
  ps->emission.bursts.push_back({0.5f, 30.f, 0, 0.25f});
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = MinMaxCurve(1.f, Curve::linear(0.f, 1.f, 1.f, 0.f));
  ps->colorOverLifetime.enabled = true;
  // 1.2 s is longer than the 1 s lifetime, so births and deaths have evened out and storage has
  // grown before allocations are counted.
  frames(60);
  test_alloc::Scope scope;
  frames(120);
  EXPECT_EQ(scope.allocations(), 0);
  // At 200 per second living 1 s, well over 100 are alive, which shows that the counted frames had
  // real work to do.
  EXPECT_GT(ps->particleCount(), 100);
}
