/*
 * Runs the effect set-ups in simulated time and checks how much they emit, where the particles fly
 * and when they stop. Each particle test configures a system on a new object, stops it, plays it
 * and advances it by hand in small steps before reading its counters and particles. The fruit
 * spray colours are compared without a system.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "catalogue.h"
#include "content/effects/effects.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace Kelu;
using eng::ParticleSystem;

namespace {

class Effects : public ::testing::Test {
 protected:
  ParticleSystem& System() {
    eng::Object* o = eng::Object::create("Effect");
    return *o->addComponent<ParticleSystem>();
  }
  static void Run(ParticleSystem& ps, float seconds) {
    // The time is summed in floats, so rounding can make a run one step longer than the division
    // suggests.
    for (float t = 0.f; t < seconds; t += 0.02f) ps.simulate(0.02f);
  }
  // Built with the fixture, so it exists before a test creates its first object and outlives the
  // test body.
  eng::Runtime rt_;
};

}  // namespace

TEST_F(Effects, ExplosionBurstsOnceWithShardsAndDies) {
  ParticleSystem& ps = System();
  SetupSlicerExplosion(ps, eng::colors::red);
  EXPECT_TRUE(ps.main.playOnAwake);
  EXPECT_EQ(ps.renderer.renderMode, eng::ParticleRenderMode::Mesh);
  ASSERT_NE(ps.renderer.mesh, nullptr);
  EXPECT_GT(ps.renderer.mesh->vertexCount(), 0);
  ps.stop(true, true);
  ps.play();
  Run(ps, 0.1f);
  // Taken as the whole burst: three more seconds must not add to it. The exact size is left open
  // above the lower limit of 20.
  const int64_t burst = ps.emittedCount();
  EXPECT_GE(burst, 20);
  Run(ps, 3.f);
  EXPECT_EQ(ps.emittedCount(), burst);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Effects, PerfectBurstIsAFlatRingFlyingOutward) {
  ParticleSystem& ps = System();
  SetupPerfectBurst(ps, eng::colors::white);
  EXPECT_FALSE(ps.main.playOnAwake);
  ps.stop(true, true);
  ps.play();
  Run(ps, 0.2f);
  // Fatal, because with no particles alive the loop below would pass without checking anything.
  ASSERT_GT(ps.particleCount(), 20);
  for (const eng::Particle& p : ps.particles()) {
    EXPECT_NEAR(p.position.y, 0.f, 1e-3f);
    EXPECT_GT(std::hypot(p.position.x, p.position.z), 0.55f);
  }
  Run(ps, 2.f);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Effects, LeafSprayStreamsUpAndOutUntilItsRateIsZeroed) {
  ParticleSystem& ps = System();
  SetupLeafSpray(ps, "kiwi");
  ps.stop(true, true);
  ps.play();
  Run(ps, 2.f);
  EXPECT_NEAR(static_cast<double>(ps.emittedCount()), 2.0 * kLeafSprayRate, 3.0);
  ps.clear();
  // A new batch is examined at birth, before a simulation step could move or slow it.
  ps.emit(30);
  for (const eng::Particle& p : ps.particles()) {
    EXPECT_GT(p.velocity.y, 0.f);
    // The product of horizontal position and velocity is positive when the particle moves away
    // from the axis: at (0.5, 0) a velocity of (-1, 0) gives -0.5 and fails.
    EXPECT_GT(p.position.x * p.velocity.x + p.position.z * p.velocity.z, 0.f) << "thrown inward";
  }
  // The slicer turns the spray off by zeroing the rate; the system keeps running.
  ps.emission.rateOverTime = eng::MinMaxCurve(0.f);
  // One second has to outlast the particles still alive, so longer lifetimes in the spray would
  // break the next check.
  Run(ps, 1.f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Effects, EveryFruitSpraysItsOwnColour) {
  std::vector<eng::Color> seen;
  for (const std::string& id : content_test::FruitIds()) {
    const eng::Color c = FruitSprayColor(id);
    EXPECT_FLOAT_EQ(c.a, 1.f) << id;
    // Comparing with the colours seen so far covers each pair once.
    for (const eng::Color& other : seen) EXPECT_GT(glm::length(c - other), 0.05f) << id;
    seen.push_back(c);
  }
}

TEST_F(Effects, ConfettiComesInManyColours) {
  ParticleSystem& ps = System();
  SetupWinConfetti(ps);
  ps.stop(true, true);
  ps.play();
  Run(ps, 0.1f);
  ASSERT_GT(ps.particleCount(), 50);
  // Channels are cut to tenths so that slight shades of one colour mostly fall together: 0.91 and
  // 0.98 both become 9.
  std::set<std::tuple<int, int, int>> colours;
  for (const eng::Particle& p : ps.particles())
    colours.insert({static_cast<int>(p.startColor.r * 10), static_cast<int>(p.startColor.g * 10),
                    static_cast<int>(p.startColor.b * 10)});
  EXPECT_GE(colours.size(), 5u);
}
