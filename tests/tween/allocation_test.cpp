// Creating and running tweens in steady play must not touch the heap.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "tween/tween_fixture.h"

using allocation_counting::allocations;
using allocation_counting::counting;

using namespace eng;
using tweentest::TweenTest;

namespace {

struct Counter {
  float value = 0.f;
  int done = 0;
};

// Starts 80 tweens, four kinds for each of 20 rounds, the longest lasting half a second. The
// callbacks hold c by reference, so it must outlive them; each wave adds 40 to done, one for each
// value tween and one for each delayed call.
void spawnWave(Object* o, Counter& c) {
  for (int i = 0; i < 20; ++i) {
    Tweens::to([&c] { return c.value; }, [&c](float v) { c.value = v; }, 1.f, 0.25f)
        .setId(o->instanceId())
        .onComplete([&c] { ++c.done; });
    Tweens::localMove(o->transform(), {1.f, 2.f, 3.f}, 0.5f).setTarget(o);
    Tweens::rotateAdd(o->transform(), {0.f, 0.f, 90.f}, 0.25f).setLoops(2);
    Tweens::delayedCall(
        0.125f, [&c] { ++c.done; }, true)
        .setId("wave");
  }
}

TEST_F(TweenTest, SteadyPlayReusesPooledTweensWithoutAllocating) {
  Object* o = Object::create("o");
  Counter c;
  spawnWave(o, c);  // grows the pool once
  run(1.f);
  // The warm-up must be over before counting starts, so that the measured waves reuse its slots.
  ASSERT_EQ(Tweens::activeCount(), 0);

  counting = true;
  for (int wave = 0; wave < 5; ++wave) {
    spawnWave(o, c);
    run(0.25f);
    Tweens::kill(o->instanceId(), true);
    run(0.5f);
  }
  // Counting stops before the checks, so that nothing the test framework allocates is counted.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // Six waves of 40, the warm-up included: the completing kill must neither lose a callback nor
  // run one twice.
  EXPECT_EQ(c.done, 240);
}

TEST_F(TweenTest, ReachingTheGamesPeakOfLiveTweensForTheFirstTimeDoesNotAllocate) {
  Object* o = Object::create("o");
  Counter c;
  frame();
  // No warm-up wave here, so the slots must exist beforehand. A wave takes 80 of them, hence the
  // division below.
  counting = true;
  // A new peak in play, all at once: as many live tweens as the system holds up front.
  for (uint32_t wave = 0; wave < Tweens::kReservedSlots / 80; ++wave) spawnWave(o, c);
  run(0.25f);
  Tweens::kill(o->instanceId());  // frees many slots in one pass
  run(0.5f);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST(SmallFunction, KeepsSmallCapturesInlineAndLargeOnesOnTheHeapWithoutLeaks) {
  struct Big {
    char bytes[200];
  };
  int value = 0;
  long* counter = nullptr;
  TweenCallback small([&value, counter] {
    (void)counter;
    ++value;
  });
  EXPECT_TRUE(small.isInline());
  TweenCallback big([&value, b = Big{}] { value += 1 + b.bytes[0]; });
  EXPECT_FALSE(big.isInline());
  TweenCallback moved = std::move(big);
  EXPECT_FALSE(static_cast<bool>(big));
  moved();
  small();
  // The moved callback adds 1 + 0, as Big{} is zeroed, and the small one adds 1.
  EXPECT_EQ(value, 2);
  auto shared = std::make_shared<int>(5);
  {
    TweenCallback holder([shared] {});
    TweenCallback other = std::move(holder);
    // The local pointer and the one now in other; a move that left a copy in holder would make it
    // three.
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);  // captures are destroyed exactly once
}

}  // namespace
