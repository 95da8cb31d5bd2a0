/*
 * Drives tweens through whole simulated frames and checks the values they write, the callbacks
 * they fire and what their handles report. Expected numbers follow from the fixture's step of
 * 0.125 s, so one second is eight steps. Callbacks capture locals of the test by reference or
 * pointer, so no frame may step a live tween once those locals are gone. The later tests interfere
 * with the step itself: callbacks create, kill and replace tweens or throw, and handles are used
 * after their tween or the whole system has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"

#include "tween/tween_fixture.h"

using namespace eng;
using tweentest::TweenTest;

namespace {

// A float property with counters of its callbacks.
struct Prop {
  float value = 0.f;
  int updates = 0;
  int completions = 0;

  // All four callbacks capture `this`, so a Prop must stay at its address and outlive every frame
  // that can still step its tween. A test that chains its own onUpdate or onComplete after this
  // call replaces the counter set here instead of adding to it, and has to count for itself.
  Tween to(float end, float duration) {
    return Tweens::to([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .onUpdate([this] { ++updates; })
        .onComplete([this] { ++completions; });
  }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsExactlyOnItsValue) {
  Prop p;
  p.value = 2.f;
  Tween t = p.to(10.f, 1.f);
  run(0.5f);
  // OutQuad is 1 - (1 - t)^2, which is 0.75 halfway: 2 + 8 * 0.75 = 8, where a linear tween would
  // be at 6.
  EXPECT_FLOAT_EQ(p.value, 2.f + 8.f * 0.75f);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
  run(0.5f);
  // Compared exactly, without a tolerance: the last step has to land on the end value, not on a
  // sum that drifted close to it.
  EXPECT_EQ(p.value, 10.f);
  EXPECT_EQ(p.completions, 1);
  // 1 s / 0.125 s, with the finishing step counted as an update.
  EXPECT_EQ(p.updates, 8);
  EXPECT_FALSE(t.isActive());
  run(1.f);
  EXPECT_EQ(p.completions, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
  glm::vec2 anchored{0.f, 150.f};
  glm::vec4 colour{1.f, 1.f, 1.f, 0.f};
  Tweens::to([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(100.f, 0.f), 1.f)
      .setEase(Ease::Linear);
  Tweens::to([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0.f, 0.5f, 1.f, 1.f), 1.f)
      .setEase(Ease::Linear);
  // A quarter of the way, y has lost 37.5 of its 150, and green a quarter of the 0.5 it has to
  // fall. Blue starts on its end value and must stay there.
  run(0.25f);
  EXPECT_FLOAT_EQ(anchored.x, 25.f);
  EXPECT_FLOAT_EQ(anchored.y, 112.5f);
  EXPECT_FLOAT_EQ(colour.r, 0.75f);
  EXPECT_FLOAT_EQ(colour.g, 0.875f);
  EXPECT_FLOAT_EQ(colour.b, 1.f);
  EXPECT_FLOAT_EQ(colour.a, 0.25f);
}

TEST_F(TweenTest, ValueCounterHandsEveryStepToItsCallbackAndNeedsNoGetter) {
  std::vector<float> seen;
  // The tween lasts four steps and each takes 1.25 off the 5. The run lasts eight, so the other
  // four show that an ended tween calls nothing.
  Tweens::value(5.f, 0.f, 0.5f, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
  run(1.f);
  EXPECT_EQ(seen, (std::vector<float>{3.75f, 2.5f, 1.25f, 0.f}));
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Times must ascend and be multiples of kStep, because the test runs just the difference to the
  // sample before, in whole frames.
  std::vector<std::pair<float, float>> samples;  // time since creation -> value
  bool activeAtEnd;
};

TEST_F(TweenTest, LoopsRestartBounceOrAccumulateAndFiniteOnesCompleteOnce) {
  // A finished Restart tween stays on 1, the end of its last loop, and does not wrap to 0. Yoyo
  // plays every second loop backwards: 11.25 s is 0.25 s into loop 11, counted from 0, so 1 - 0.25
  // = 0.75. Incremental adds the distance of the finished loops: 2.75 s gives 2 + 0.75.
  const LoopCase cases[] = {
      {"restart x3",
       3,
       LoopType::Restart,
       {{0.25f, 0.25f}, {1.25f, 0.25f}, {2.5f, 0.5f}, {3.f, 1.f}, {4.f, 1.f}},
       false},
      {"yoyo x2", 2, LoopType::Yoyo, {{0.75f, 0.75f}, {1.25f, 0.75f}, {1.75f, 0.25f}, {2.f, 0.f}}, false},
      {"incremental x3", 3, LoopType::Incremental, {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.75f, 2.75f}, {3.f, 3.f}}, false},
      {"endless restart", -1, LoopType::Restart, {{0.5f, 0.5f}, {10.25f, 0.25f}, {100.75f, 0.75f}}, true},
      {"endless yoyo", -1, LoopType::Yoyo, {{0.5f, 0.5f}, {11.25f, 0.75f}}, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prop p;
    Tween t = p.to(1.f, 1.f).setEase(Ease::Linear).setLoops(c.loops, c.type);
    float now = 0.f;
    for (auto [at, expected] : c.samples) {
      run(at - now);
      now = at;
      EXPECT_NEAR(p.value, expected, 1e-5f) << "at " << at;
    }
    EXPECT_EQ(t.isActive(), c.activeAtEnd);
    EXPECT_EQ(p.completions, c.activeAtEnd ? 0 : 1);
    // Endless tweens are still alive here and point at this pass's `p`, which is about to go out
    // of scope. The next pass runs more frames, so they have to be gone by then.
    Tweens::killAll();
  }
}

TEST_F(TweenTest, LongFrameCarriesOverLoopEndsAndTheDelay) {
  Prop p;
  Tween t = p.to(1.f, 0.5f).setEase(Ease::Linear).setLoops(4).setDelay(0.25f);
  // Four loops of 0.5 s; the delay is not part of the duration.
  EXPECT_FLOAT_EQ(t.duration(), 2.f);
  frame(0.125f);
  EXPECT_EQ(p.updates, 0);  // still waiting
  // Half of this frame uses up the delay and the other half must not be lost: 0.125 / 0.5 gives
  // 0.25.
  frame(0.25f);             // 0.125 s into the first loop
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  frame(0.25f);
  // Crosses a loop end in mid-frame: 0.375 + 0.25 = 0.625 s, so 0.125 s carries over into the
  // second loop.
  frame(0.25f);
  frame(0.25f);  // 0.875 s played: the second loop, 0.375 s in
  EXPECT_EQ(t.completedLoops(), 1);
  EXPECT_FLOAT_EQ(p.value, 0.75f);
  EXPECT_FLOAT_EQ(t.elapsed(), 0.875f);
  // With false the finished loop is left out: 0.875 - 0.5.
  EXPECT_FLOAT_EQ(t.elapsed(false), 0.375f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Prop p;
  p.to(1.f, 1.f).setEase(Ease::Linear).setDelay(0.5f);
  run(0.375f);
  p.value = 0.5f;  // moved by someone else while the tween waited
  // The first 0.125 s ends the delay and 0.5 s is played, halfway from 0.5 to 1. A start value
  // read at creation would be 0 and give 0.5 here.
  run(0.625f);
  EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST_F(TweenTest, KillStopsSilentlyOrCompletesOnceOnTheEndValue) {
  Prop a, b, c;
  Tween ta = a.to(1.f, 1.f).setEase(Ease::Linear);
  Tween tb = b.to(1.f, 1.f).setEase(Ease::Linear).setLoops(3, LoopType::Incremental);
  Tween tc = c.to(1.f, 1.f).setEase(Ease::Linear).setDelay(5.f);  // not even started
  run(0.5f);
  ta.kill();
  // Jumps over the loops not yet played as well: three Incremental loops of 1 end on 3, though the
  // tween is still in its first.
  tb.kill(true);
  tc.kill(true);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(a.completions, 0);
  EXPECT_FLOAT_EQ(b.value, 3.f);  // the end of the last loop
  EXPECT_EQ(b.completions, 1);
  EXPECT_EQ(c.value, 1.f);
  EXPECT_EQ(c.completions, 1);
  EXPECT_EQ(c.updates, 1);  // the jump to the end is a step
  tb.kill(true);            // dead handles do nothing
  run(1.f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.completions, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Prop p;
  Tween t = p.to(1.f, 1.f).setEase(Ease::Linear).setLoops(-1);
  EXPECT_EQ(t.duration(), std::numeric_limits<float>::infinity());
  run(2.25f);
  // An endless tween has no last loop to jump to. At 2.25 s it is in its third, and the end of
  // that loop is 1.
  t.kill(true);
  EXPECT_EQ(p.value, 1.f);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(TweenTest, PausedTweenHoldsThenPlayResumesAndRestartRewinds) {
  Prop p;
  Tween t = p.to(1.f, 1.f).setEase(Ease::Linear).setDelay(0.25f);
  run(0.5f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  t.pause();
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  run(2.f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  // The 2 s spent paused are not caught up: 0.25 s were played before the pause, and 0.25 s more
  // make 0.5.
  t.play();
  run(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);

  t.restart();  // back to the start at once, then waits for the delay again
  EXPECT_EQ(p.value, 0.f);
  run(0.25f);
  EXPECT_EQ(p.value, 0.f);
  run(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);

  t.pause().restart(false);  // restart also plays; without the delay it moves at once
  run(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  run(1.f);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(TweenTest, IdsGroupTweensForKillPauseAndPlay) {
  Prop a1, a2, b, named, plain;
  a1.to(1.f, 1.f).setId(42);
  a2.to(1.f, 1.f).setId(42);
  b.to(1.f, 1.f).setId(43);
  named.to(1.f, 1.f).setId("42");  // names never match numbers
  plain.to(1.f, 1.f);
  run(0.25f);
  EXPECT_TRUE(Tweens::isTweening(42));
  EXPECT_EQ(Tweens::pause(42), 2);
  EXPECT_TRUE(Tweens::isTweening(42));
  // The second argument narrows the question to tweens that are playing. Paused ones still count
  // as active without it.
  EXPECT_FALSE(Tweens::isTweening(42, true));
  const float held = a1.value;
  run(0.25f);
  EXPECT_EQ(a1.value, held);
  EXPECT_EQ(a2.value, held);
  EXPECT_GT(b.value, held);
  EXPECT_EQ(Tweens::play(42), 2);

  EXPECT_EQ(Tweens::kill(42), 2);
  EXPECT_FALSE(Tweens::isTweening(42));
  EXPECT_TRUE(Tweens::isTweening(43));
  EXPECT_TRUE(Tweens::isTweening("42"));
  // Completes the tween as it kills it, unlike the kill of 42 above, whose two tweens keep the
  // held value and report no completion.
  EXPECT_EQ(Tweens::kill("42", true), 1);
  EXPECT_EQ(named.value, 1.f);
  EXPECT_EQ(a1.completions + a2.completions, 0);
  run(1.f);
  EXPECT_EQ(a1.value, held);
  EXPECT_EQ(b.value, 1.f);
  EXPECT_EQ(plain.value, 1.f);
}

TEST_F(TweenTest, DelayedCallsRunOnGameTimeOrOnRealTimeWhenAsked) {
  int scaled = 0, unscaled = 0;
  Tweens::delayedCall(0.5f, [&] { ++scaled; });
  Tweens::delayedCall(
      0.5f, [&] { ++unscaled; }, true);
  Prop realTime;
  realTime.to(1.f, 1.f).setEase(Ease::Linear).setUpdate(true);
  // frame() takes real seconds, and the time scale turns them into game time. At 0 just the tweens
  // that asked for real time go on.
  rt.time().setTimeScale(0.f);
  run(0.5f);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(realTime.value, 0.5f);
  run(5.f);
  EXPECT_EQ(scaled, 0);  // frozen with the game
  rt.time().setTimeScale(2.f);
  // At scale 2 a frame is 0.25 s of game time, so the call due after 0.5 s needs two frames.
  run(0.125f);
  EXPECT_EQ(scaled, 0);
  run(0.125f);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, DelayedCallCarriesAnIdAndCanBeCancelledOrForced) {
  int calls = 0;
  // The weights 1, 10 and 100 let the sum tell which calls ran: 100 after the forced one, 110 once
  // the untouched one is due. A final 1 would betray the cancelled call.
  Tween cancelled = Tweens::delayedCall(1.f, [&] { calls += 1; }).setId("revive");
  Tweens::delayedCall(1.f, [&] { calls += 10; });
  Tween forced = Tweens::delayedCall(1.f, [&] { calls += 100; });
  EXPECT_FLOAT_EQ(cancelled.duration(), 1.f);
  EXPECT_EQ(Tweens::kill("revive"), 1);
  forced.kill(true);
  EXPECT_EQ(calls, 100);
  run(1.f);
  EXPECT_EQ(calls, 110);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringTheStep) {
  Prop first, spawned, victim, filler;
  // Both handles are declared ahead and captured by reference, because the completion callback is
  // written before victimTween gets its tween.
  Tween victimTween;
  Tween spawnedTween;
  first.to(1.f, 0.25f).onComplete([&] {
    ++first.completions;
    victimTween.kill();
    // Starts advancing with the next frame, even if it lands in a slot the loop has yet to visit.
    spawnedTween =
        Tweens::to([&] { return spawned.value; }, [&](float v) { spawned.value = v; }, 1.f, 1.f).setEase(Ease::Linear);
  });
  victimTween = victim.to(1.f, 1.f).onUpdate([&] { ++victim.updates; });
  Tween fillerTween = filler.to(1.f, 1.f);
  run(0.125f);
  fillerTween.kill();  // leaves a free slot after the two others
  EXPECT_EQ(victim.updates, 1);
  run(0.125f);
  EXPECT_EQ(first.completions, 1);
  EXPECT_EQ(victim.updates, 1);  // killed before its turn in the same step
  EXPECT_TRUE(spawnedTween.isActive());
  EXPECT_EQ(spawned.value, 0.f);
  run(0.25f);
  EXPECT_FLOAT_EQ(spawned.value, 0.25f);
}

enum class Burst { InGetter, InSetter, InUpdate, InCompletion };

struct BurstCase {
  const char* name;
  Burst where;
  bool killCompleting;  // by its id before any frame, instead of stepping it
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

// Each case in a fresh tween system, whose pool has not grown yet.
struct BurstTest : TweenTest, ::testing::WithParamInterface<BurstCase> {};

// A callback that starts far more tweens than the pool holds, so that the pool grows while the
// step or the kill is still walking the slots and holds the caller's slot.
TEST_P(BurstTest, CallbacksStartingManyTweensLeaveTheSlotsBeingWalkedInPlace) {
  const BurstCase& c = GetParam();
  // A multiple of the reserved count, so the pool has to grow even if that constant changes.
  const int kBurst = 3 * static_cast<int>(Tweens::kReservedSlots);
  constexpr int64_t kId = 1;
  std::vector<Tween> burst;
  int burstSteps = 0, burstDone = 0;
  // Acts only at the place the case names, and there once: setter and update run in every step,
  // and a burst that is no longer empty turns the later calls away.
  auto startBurst = [&](Burst where) {
    if (where != c.where || !burst.empty()) return;
    for (int i = 0; i < kBurst; ++i)
      burst.push_back(Tweens::value(0.f, 1.f, 0.25f, [&](float) { ++burstSteps; })
                          .setId(kId)  // the kill that is under way must pass them by
                          .onComplete([&] { ++burstDone; }));
  };
  Prop walker, neighbour;
  walker.value = 0.5f;
  Tweens::to(
      [&] {
        startBurst(Burst::InGetter);
        return walker.value;
      },
      [&](float v) {
        startBurst(Burst::InSetter);
        walker.value = v;
      },
      1.f, 0.5f)
      .setEase(Ease::Linear)
      .setId(kId)
      .onUpdate([&] {
        ++walker.updates;
        startBurst(Burst::InUpdate);
      })
      .onComplete([&] {
        ++walker.completions;
        startBurst(Burst::InCompletion);
      });
  neighbour.to(1.f, 0.5f);  // in the slot after the walker's
  if (c.killCompleting) {
    EXPECT_EQ(Tweens::kill(kId, true), 1);
    EXPECT_EQ(walker.value, 1.f);
  } else {
    frame();
    if (c.where != Burst::InCompletion) {
      // One step is a quarter of the 0.5 s, so 0.5 + 0.5 * 0.25. A start value lost while the pool
      // grew would give another number.
      EXPECT_FLOAT_EQ(walker.value, 0.625f) << "the start was read at 0.5";
    }
  }
  // The completion comes with the walker's fourth step, so that case needs three more frames; the
  // other cases have their burst already and skip the loop. The bound of eight turns a burst that
  // never starts into a failed assertion instead of an endless loop.
  for (int i = 0; i < 8 && burst.empty(); ++i) frame();
  ASSERT_EQ(static_cast<int>(burst.size()), kBurst);
  EXPECT_TRUE(std::all_of(burst.begin(), burst.end(), [](const Tween& t) { return t.isActive(); }));
  EXPECT_EQ(burstSteps, 0) << "tweens born in a pass wait for the next one";

  run(1.f);
  EXPECT_EQ(walker.value, 1.f);
  // Four steps fill the walker's 0.5 s, while a completing kill makes a single jump that counts as
  // one update.
  EXPECT_EQ(walker.updates, c.killCompleting ? 1 : 4) << "the walker keeps its update callback";
  EXPECT_EQ(walker.completions, 1);
  // A walk that lost its place would skip the neighbour or step it twice, and the count would not
  // be 4.
  EXPECT_EQ(neighbour.updates, 4);
  EXPECT_EQ(neighbour.completions, 1);
  EXPECT_EQ(burstDone, kBurst);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

// Case names become part of the test names, for which GoogleTest wants letters, digits and
// underscores, without duplicates.
INSTANTIATE_TEST_SUITE_P(Where, BurstTest,
                         ::testing::Values(BurstCase{"getter_in_a_step", Burst::InGetter, false},
                                           BurstCase{"setter_in_a_step", Burst::InSetter, false},
                                           BurstCase{"update_in_a_step", Burst::InUpdate, false},
                                           BurstCase{"completion_in_a_step", Burst::InCompletion, false},
                                           BurstCase{"getter_in_a_completing_kill", Burst::InGetter, true},
                                           BurstCase{"update_in_a_completing_kill", Burst::InUpdate, true},
                                           BurstCase{"completion_in_a_completing_kill", Burst::InCompletion, true}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TweenMayKillItselfOrReplaceItsCallbacksFromInside) {
  Prop p;
  Tween self;
  self = p.to(1.f, 1.f).setEase(Ease::Linear).onUpdate([&] {
    // The second update comes at 0.25 s, so the value stays at 0.25 and no completion follows.
    if (++p.updates == 2) self.kill();
  });
  int replaced = 0;
  Tween other;
  // The first of eight updates replaces the very callback that is running, which leaves seven for
  // the new one to count.
  other = Tweens::value(0.f, 1.f, 1.f, [](float) {}).onUpdate([&] { other.onUpdate([&] { ++replaced; }); });
  // A setter that stops its own tween; its captures must live until it has returned.
  std::string lastText;
  Tween counter;
  // 64 characters exceed the in-place buffer of the common std::string implementations, so the
  // label lives on the heap. If kill() destroyed the captures at once, the line that builds
  // lastText would read freed memory.
  counter = Tweens::value(0.f, 10.f, 1.f, [&, label = std::string(64, '+')](float v) {
    if (v > 5.f) counter.kill();
    lastText = label + std::to_string(static_cast<int>(v));
  });
  run(1.f);
  EXPECT_EQ(p.updates, 2);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_EQ(p.completions, 0);
  EXPECT_EQ(replaced, 7);
  EXPECT_FALSE(counter.isActive());
  std::string expected(64, '+');
  expected += "6";  // OutQuad: 2.3, 4.4, 6.1 (appended: GCC 12 misreads a temporary's + as out of bounds)
  EXPECT_EQ(lastText, expected);
}

TEST_F(TweenTest, OldHandleNeverReachesTheTweenThatReusedItsSlot) {
  Prop a, b;
  Tween old = a.to(1.f, 0.125f);
  frame();
  EXPECT_FALSE(old.isActive());
  Tween fresh = b.to(1.f, 1.f).setId(7);
  // Anything that got through the old handle would show on `fresh`: a completion from the kill, or
  // a tween that no longer plays after the pause.
  old.kill(true);
  old.setLoops(-1).pause();
  EXPECT_TRUE(fresh.isPlaying());
  EXPECT_EQ(b.completions, 0);
  EXPECT_NE(old, fresh);
}

TEST_F(TweenTest, ThrowingCallbackDropsOnlyItsTween) {
  std::vector<std::string> errors;
  // The sink writes to the local `errors`, so it has to be taken out again before the test
  // returns; a later log line would otherwise reach a dead vector.
  log::setSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  Prop ok;
  ok.to(1.f, 0.5f);
  Tween bad = Tweens::value(0.f, 1.f, 1.f, [](float v) {
    if (v > 0.f) throw std::runtime_error("boom");
  });
  run(0.5f);
  log::setSink(nullptr);
  EXPECT_FALSE(bad.isActive());
  EXPECT_EQ(ok.value, 1.f);
  // Four frames run, but the tween is dropped at its first throw, so there is one error and not
  // four.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(TweenSystem, HandlesOutliveTheSystemAndTheNextRuntimeStartsClean) {
  Tween kept;
  {
    // Built by hand, as the fixture's runtime would last for the whole test. Tweens is declared
    // after Runtime, as in the fixture, and is therefore destroyed first.
    Runtime rt;
    Tweens tweens;
    kept = Tweens::delayedCall(1.f, [] {});
    EXPECT_EQ(&Tweens::current(), &tweens);
  }
  EXPECT_EQ(Tweens::currentOrNull(), nullptr);
  EXPECT_FALSE(kept.isActive());
  kept.kill(true);
  // With no system alive, a kill by id has nothing to search and reports 0.
  EXPECT_EQ(Tweens::kill(1), 0);

  Runtime rt;
  Tweens tweens;
  int calls = 0;
  Tween next = Tweens::delayedCall(0.f, [&] { ++calls; });
  EXPECT_FALSE(kept.isActive());  // same slot and generation, other system
  rt.frame(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(next.isActive());
}

}  // namespace
