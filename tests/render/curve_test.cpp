/*
 * Checks keyframe curves, colour gradients and the min-max types that wrap them. The curve tests
 * first edit the key list, where order and unique times must hold, then sample on, between and
 * outside the keys. The wrapper tests pass a second argument that blends between the two bounds.
 * Each test builds its own values, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/curve.h"
#include "platform/render/gradient.h"

using namespace eng;

TEST(Curve, AddKeyKeepsTimeOrderAndRefusesATakenTime) {
  Curve c;
  EXPECT_EQ(c.addKey(1.f, 10.f), 0);
  // addKey returns the index where the key landed, so a key put in front of the first gets 0
  // again.
  EXPECT_EQ(c.addKey(0.f, 0.f), 0);
  EXPECT_EQ(c.addKey(0.5f, 5.f), 1);
  EXPECT_EQ(c.addKey(Keyframe{0.5f, 99.f, 1.f, 1.f}), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[1].value, 5.f);  // the refused key changed nothing
  EXPECT_FLOAT_EQ(c[0].time, 0.f);
  EXPECT_FLOAT_EQ(c[2].time, 1.f);
}

TEST(Curve, EditingAKeyThroughACopyOfTheKeysAndStoringThemBack) {
  // The game's "add or edit" helper: try to add, else replace the key at that time.
  Curve c({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
  const Keyframe edit{0.5f, 3.f, 2.f, -2.f};
  ASSERT_EQ(c.addKey(edit), -1);
  std::vector<Keyframe> keys = c.keys();
  // Exact float comparison is enough here, since addKey has just refused this very time as taken.
  for (auto& k : keys)
    if (k.time == edit.time) k = edit;
  c.setKeys(keys);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 3.f);
  EXPECT_FLOAT_EQ(c[1].inTangent, 2.f);
  EXPECT_FLOAT_EQ(c[1].outTangent, -2.f);
}

TEST(Curve, MoveKeyReordersAndKeepsTheOldTimeWhenTheNewOneIsTaken) {
  Curve c({{0.f, 0.f}, {0.5f, 5.f}, {1.f, 10.f}});
  // Moving the key from 0 to 0.75 carries it past the one at 0.5, so it ends at index 1.
  EXPECT_EQ(c.moveKey(0, Keyframe{0.75f, 7.f}), 1);
  EXPECT_FLOAT_EQ(c[1].time, 0.75f);
  EXPECT_FLOAT_EQ(c[1].value, 7.f);
  // Moving onto an existing time keeps the moved key where it was, with its new value.
  EXPECT_EQ(c.moveKey(1, Keyframe{1.f, 8.f}), 1);
  EXPECT_FLOAT_EQ(c[1].time, 0.75f);
  EXPECT_FLOAT_EQ(c[1].value, 8.f);
  EXPECT_EQ(c.length(), 3);
  // An index outside the keys gives -1, the same answer as a refused addKey.
  EXPECT_EQ(c.moveKey(7, Keyframe{}), -1);
}

TEST(Curve, EvaluatesHermiteSegmentsAndClampsOutside) {
  struct Case {
    const char* name;
    Curve curve;
    float time;
    float expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // With flat ends the ease is 3t² - 2t³, so a quarter of the way gives 0.1875 - 0.03125 =
  // 0.15625. An infinite tangent turns its segment into a step: at 0.9 the curve still holds the
  // left key's 1.
  const Case cases[] = {
      {"empty", Curve(), 0.3f, 0.f},
      {"single key", Curve({{2.f, 4.f}}), -5.f, 4.f},
      {"linear middle", Curve::linear(0.f, 0.f, 2.f, 10.f), 0.5f, 2.5f},
      {"before first", Curve::linear(0.f, 1.f, 1.f, 3.f), -1.f, 1.f},
      {"after last", Curve::linear(0.f, 1.f, 1.f, 3.f), 4.f, 3.f},
      {"ease midpoint", Curve::easeInOut(0.f, 0.f, 1.f, 1.f), 0.5f, 0.5f},
      {"ease quarter is slow", Curve::easeInOut(0.f, 0.f, 1.f, 1.f), 0.25f, 0.15625f},
      {"on a key", Curve({{0.f, 1.f}, {1.f, 5.f}, {2.f, -1.f}}), 1.f, 5.f},
      {"stepped", Curve({{0.f, 1.f, 0.f, inf}, {1.f, 5.f, inf, 0.f}}), 0.9f, 1.f},
      {"constant", Curve::constant(0.f, 1.f, 7.f), 0.6f, 7.f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(Curve, LoopAndPingPongWrapOutsideTheKeys) {
  Curve c = Curve::linear(0.f, 0.f, 1.f, 1.f);
  c.postWrap = CurveWrap::Loop;
  EXPECT_NEAR(c.evaluate(1.25f), 0.25f, 1e-5f);
  // PingPong runs back from the end: 1.25 is 0.25 past it, so it reads at 0.75.
  c.postWrap = CurveWrap::PingPong;
  EXPECT_NEAR(c.evaluate(1.25f), 0.75f, 1e-5f);
  // Times before the first key follow preWrap alone; postWrap is still PingPong here. Loop carries
  // -0.25 to 0.75.
  c.preWrap = CurveWrap::Loop;
  EXPECT_NEAR(c.evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(MinMaxCurve, ModesEvaluate) {
  EXPECT_FLOAT_EQ(MinMaxCurve(4.f).evaluate(0.9f), 4.f);
  MinMaxCurve rate = 0.f;  // a plain number converts, as the game writes "rate = 0"
  EXPECT_EQ(rate.mode(), CurveMode::Constant);
  // The second argument blends the bounds: 2 + 0.25 * (6 - 2) = 3.
  EXPECT_FLOAT_EQ(MinMaxCurve(2.f, 6.f).evaluate(0.f, 0.25f), 3.f);
  EXPECT_FLOAT_EQ(MinMaxCurve(10.f, Curve::linear(0.f, 0.f, 1.f, 1.f)).evaluate(0.3f), 3.f);
  // The first number multiplies the curves: halfway between 1 and 3 is 2, times 2 gives 4.
  const MinMaxCurve two(2.f, Curve::constant(0.f, 1.f, 1.f), Curve::constant(0.f, 1.f, 3.f));
  EXPECT_FLOAT_EQ(two.evaluate(0.5f, 0.5f), 4.f);
}

TEST(Gradient, EvaluatesColourAndAlphaKeysSeparately) {
  Gradient g;
  // The last alpha key is at 0.5, so alpha reaches 0 there and stays 0 while the colour goes on
  // blending to 1.
  g.setKeys({{{1.f, 0.f, 0.f}, 0.f}, {{0.f, 0.f, 1.f}, 1.f}}, {{1.f, 0.f}, {0.f, 0.5f}});
  const Color mid = g.evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.a, 0.f, 1e-6f);
  EXPECT_NEAR(g.evaluate(0.25f).a, 0.5f, 1e-6f);
  EXPECT_EQ(g.evaluate(-1.f), Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(g.evaluate(2.f), Color(0.f, 0.f, 1.f, 0.f));
  g.mode = GradientMode::Fixed;
  // Fixed doesn't blend but takes the next key at or after the time: at 0.4 that is blue from 1
  // and alpha 0 from 0.5.
  EXPECT_EQ(g.evaluate(0.4f), Color(0.f, 0.f, 1.f, 0.f));
}

TEST(Gradient, TwoColourGradientEndsAreTheColours) {
  const Gradient g(Color(1.f, 0.f, 0.f, 1.f), Color(0.f, 0.f, 1.f, 0.5f));
  EXPECT_EQ(g.evaluate(0.f), Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(g.evaluate(1.f), Color(0.f, 0.f, 1.f, 0.5f));
  EXPECT_EQ(Gradient().evaluate(0.7f), colors::white);
  EXPECT_EQ(MinMaxGradient(Color(0, 0, 0, 1), Color(1, 1, 1, 1)).evaluate(0.f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.f));
}
