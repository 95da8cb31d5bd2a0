/*
 * Checks touch and key input, the scaled and unscaled clocks, and seeded random numbers. Input
 * events wait until beginFrame makes them visible, so the input tests feed events, begin a frame,
 * then read the state. The clock is stepped with frame lengths passed in, so no real waiting is
 * involved. The random tests compare generators of equal seed or hold the results against their
 * ranges.
 */
#include <gtest/gtest.h>

#include "platform/base/input.h"
#include "platform/base/random.h"
#include "platform/base/time.h"

#include <glm/geometric.hpp>

using namespace eng;

namespace {

TEST(Input, PhasesAcrossFramesAndFingers) {
  Input in;
  in.touchDown(0, {10, 10});
  in.touchDown(3, {50, 50});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // The index follows the list of current touches while finger ids may have gaps: finger 3 sits at
  // index 1.
  EXPECT_EQ(in.touch(1).fingerId, 3);
  in.touchMove(0, {15, 12});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame: (15, 12) minus (10, 10) gives (5, 2). Finger 3
  // had no event, so it turns Stationary.
  EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(5, 2));
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Stationary);
  in.touchUp(0, {15, 12});
  in.touchCancel(3);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Canceled);
  // Ended and canceled touches stay readable for one frame and leave the list at the next.
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, QuickTapsAreNeverLost) {
  Input in;
  // Down, up, down again, all before one frame: each state is seen in its own frame.
  in.touchDown(0, {1, 1});
  in.touchUp(0, {1, 1});
  in.touchDown(0, {2, 2});
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 4; ++i) {
    in.beginFrame();
    // The count is asked first so that index 0 is not read from an empty list.
    phases.push_back(in.touchCount() ? in.touch(0).phase : TouchPhase::Stationary);
  }
  EXPECT_EQ(phases,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Stationary}));
  in.backKey();
  in.beginFrame();
  EXPECT_TRUE(in.backPressed());
  in.beginFrame();
  EXPECT_FALSE(in.backPressed());
}

TEST(Input, DeveloperChordAndABackKeyTakenBeforeAnyoneReadsIt) {
  Input in;
  in.developerKey();
  in.beginFrame();
  EXPECT_TRUE(in.developerKeyPressed());
  EXPECT_FALSE(in.backPressed());
  in.beginFrame();
  EXPECT_FALSE(in.developerKeyPressed());

  // The taker is asked once per frame the key went down; when it takes the key nobody sees it.
  int asked = 0;
  bool take = true;
  // Both variables are captured by reference, so changing take below changes the answer without
  // setting a new taker.
  in.setBackKeyTaker([&] {
    ++asked;
    return take;
  });
  in.beginFrame();
  EXPECT_EQ(asked, 0);
  // Two presses before the same frame lead to one question, not two.
  in.backKey();
  in.backKey();
  in.beginFrame();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(in.backPressed());
  take = false;
  in.backKey();
  in.beginFrame();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(in.backPressed());
}

TEST(Time, ScaledAndUnscaledClocks) {
  Time t;
  t.beginFrame(0.02f);
  t.setTimeScale(0.f);
  t.beginFrame(0.02f);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.02f);
  // The first 0.02 s ran at normal scale and the second at 0, so scaled time stops at 0.02 while
  // real time reaches 0.04. The float 0.02f is off by about 4.5e-10, so two frames of it just fit
  // the tolerance.
  EXPECT_NEAR(t.time(), 0.02, 1e-9);
  EXPECT_NEAR(t.realtimeSinceStartup(), 0.04, 1e-9);
  EXPECT_EQ(t.frameCount(), 2);
  Time fixed;
  for (int i = 0; i < 10; ++i) fixed.beginFrame(1.f / 60.f);
  EXPECT_FLOAT_EQ(fixed.smoothDeltaTime(), 1.f / 60.f);
}

TEST(Random, ReproducibleRangesAndShapes) {
  Random a(5), b(5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.nextU64(), b.nextU64());
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    const int n = a.range(0, 3);
    // The integer range leaves out its upper bound, so 2 is the largest draw; the float range is
    // allowed to reach both ends.
    EXPECT_TRUE(n >= 0 && n < 3);
    sawMin |= n == 0;
    sawMax |= n == 2;
    const float f = a.range(-1.f, 1.f);
    EXPECT_TRUE(f >= -1.f && f <= 1.f);
    const glm::vec3 in = a.insideUnitSphere();
    // Squared lengths can be compared with 1 directly, as 1 is its own square.
    EXPECT_LE(glm::dot(in, in), 1.f);
    const glm::vec3 on = a.onUnitSphere();
    EXPECT_NEAR(glm::dot(on, on), 1.f, 1e-4f);
    const glm::vec2 c = a.insideUnitCircle();
    EXPECT_LE(glm::dot(c, c), 1.f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.range(4, 4), 4);
  EXPECT_NE(a.guid(), a.guid());
}

// Points take their coordinates in the order x, y, z from the stream, whatever order the compiler
// evaluates a call's arguments in, so that every build makes the same points from a seed.
TEST(Random, PointsDrawTheirCoordinatesInOrder) {
  for (uint64_t seed : {1u, 7u, 12345u}) {
    Random shapes(seed), plain(seed);
    glm::vec3 expected;
    // Draws points from the cube until one falls inside the ball: (0.9, 0.9, 0) has squared length
    // 1.62 and is thrown away. Rejected draws still advance the stream.
    do {
      expected.x = plain.range(-1.f, 1.f);
      expected.y = plain.range(-1.f, 1.f);
      expected.z = plain.range(-1.f, 1.f);
    } while (glm::dot(expected, expected) > 1.f);
    EXPECT_EQ(shapes.insideUnitSphere(), expected) << "seed " << seed;
    // plain carries on where the sphere left it, so a match here also proves that both generators
    // had used up equally many draws.
    glm::vec2 flat;
    do {
      flat.x = plain.range(-1.f, 1.f);
      flat.y = plain.range(-1.f, 1.f);
    } while (glm::dot(flat, flat) > 1.f);
    EXPECT_EQ(shapes.insideUnitCircle(), flat) << "seed " << seed;
  }
}

}  // namespace
