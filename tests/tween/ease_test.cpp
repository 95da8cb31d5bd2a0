/*
 * Checks the easing curves in three ways: against a table of known values at a quarter, half and
 * three quarters, against each other by symmetry, and with progress outside 0 to 1. The table
 * catches a wrong formula, while the symmetry test samples points between the table's, where a
 * wrong piece of a curve could go unseen. Only progress is limited to the unit range; results may
 * leave it, as the Back and Elastic rows show.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "platform/tween/ease.h"

using eng::Ease;

namespace {

struct Row {
  Ease curve;
  float at25, at50, at75;
};

// Reference values from the closed forms (Robert Penner's curves, Back overshoot 1.70158,
// Elastic period 0.3).
constexpr Row kTable[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.7500000f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},  // 1 - cos(pi t / 2)
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
    {Ease::InQuart, 0.0039062f, 0.0625000f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9960938f},
    {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9687500f},
    {Ease::InQuint, 0.0009766f, 0.0312500f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.9687500f, 0.9990234f},
    {Ease::InOutQuint, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InExpo, 0.0055243f, 0.0312500f, 0.1767767f},  // 2^(10 t - 10)
    {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9944757f},
    {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9843750f},
    {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},  // 1 - sqrt(1 - t^2)
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9330127f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
};

TEST(Ease, EveryCurveMatchesItsClosedFormAndPinsTheEnds) {
  // Linear and ten families of three make 31 rows; a new curve needs its own row before this
  // passes.
  ASSERT_EQ(std::size(kTable), static_cast<std::size_t>(eng::kEaseCount)) << "a curve has no reference row";
  for (const Row& row : kTable) {
    SCOPED_TRACE(eng::easeName(row.curve));
    // The ends are compared exactly because some closed forms miss them: 2^(10 t - 10) is about
    // 0.001 at 0, not 0. A tween relies on this to finish on its target.
    EXPECT_EQ(eng::ease(row.curve, 0.f), 0.f);
    EXPECT_NEAR(eng::ease(row.curve, 0.25f), row.at25, 2e-6f);
    EXPECT_NEAR(eng::ease(row.curve, 0.5f), row.at50, 2e-6f);
    EXPECT_NEAR(eng::ease(row.curve, 0.75f), row.at75, 2e-6f);
    EXPECT_EQ(eng::ease(row.curve, 1.f), 1.f);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  // Checked off the table's sample points, through every piece of the piecewise curves.
  for (int family = 0; family < 10; ++family) {
    // The casts need Linear at 0 and then In, Out and InOut side by side for each family, so the
    // last family takes 28, 29 and 30. Reordering the enum breaks this test even if the curves are
    // right.
    const Ease in = static_cast<Ease>(1 + 3 * family);
    const Ease out = static_cast<Ease>(2 + 3 * family);
    const Ease inOut = static_cast<Ease>(3 + 3 * family);
    SCOPED_TRACE(eng::easeName(in));
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      // For example, OutQuad at 0.25 is 0.4375, which is 1 minus InQuad at 0.75, 0.5625.
      EXPECT_NEAR(eng::ease(out, t), 1.f - eng::ease(in, 1.f - t), 2e-5f) << "t=" << t;
      EXPECT_NEAR(eng::ease(inOut, t), 1.f - eng::ease(inOut, 1.f - t), 2e-5f) << "t=" << t;
    }
  }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(eng::ease(Ease::OutBack, -0.5f), 0.f);
  EXPECT_EQ(eng::ease(Ease::InElastic, 2.f), 1.f);
  // NaN fails every ordered comparison, so a plain pair of range checks would let it through; it
  // has to count as no progress.
  EXPECT_EQ(eng::ease(Ease::Linear, std::numeric_limits<float>::quiet_NaN()), 0.f);
}

}  // namespace
