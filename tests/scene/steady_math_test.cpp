// The rotations' own sine and cosine must round to the very floats the libm's double versions
// round to, so that a seed plays the same after the switch, including next to multiples of pi/2
// where the argument reduction loses bits if done carelessly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/base/steady_math.h"

namespace {

// Within one unit in the last place of the libm's double.
bool WithinAnUlp(double got, double want) {
  return std::fabs(got - want) <= std::fabs(std::nextafter(want, want < 0 ? -2.0 : 2.0) - want);
}

struct Range {
  const char* name;
  double from, to;
};

const Range kRanges[] = {
    {"tiny", -1e-9, 1e-9},           {"first_octant", -0.79, 0.79}, {"half_turns_of_degrees", -6.3, 6.3},
    {"many_turns", -2000.0, 2000.0}, {"far", -1.6e6, 1.6e6},
};

class SteadyMath : public ::testing::TestWithParam<Range> {};

TEST_P(SteadyMath, SinCosRoundToTheLibmFloats) {
  const Range r = GetParam();
  int mismatches = 0, far = 0;
  constexpr int kSteps = 200000;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = r.from + (r.to - r.from) * (static_cast<double>(i) / kSteps);
    double s = 0.0, c = 0.0;
    eng::smath::sinCos(x, s, c);
    mismatches += static_cast<float>(s) != static_cast<float>(std::sin(x));
    mismatches += static_cast<float>(c) != static_cast<float>(std::cos(x));
    far += !WithinAnUlp(s, std::sin(x)) + !WithinAnUlp(c, std::cos(x));
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(far, 0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SteadyMath, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SteadyMathEdges, MultiplesOfHalfPiAndSpecialValues) {
  // Next to k pi/2 the result is tiny and only a careful reduction gets its leading bits right.
  for (int k = -200; k <= 200; ++k) {
    const double near = k * 1.5707963267948966;
    for (double x : {near, std::nextafter(near, 1e9), std::nextafter(near, -1e9)}) {
      double s = 0.0, c = 0.0;
      eng::smath::sinCos(x, s, c);
      EXPECT_EQ(static_cast<float>(s), static_cast<float>(std::sin(x))) << x;
      EXPECT_EQ(static_cast<float>(c), static_cast<float>(std::cos(x))) << x;
      EXPECT_TRUE(WithinAnUlp(s, std::sin(x)) && WithinAnUlp(c, std::cos(x))) << x;
    }
  }
  double s = 1.0, c = 0.0;
  eng::smath::sinCos(-0.0, s, c);
  EXPECT_TRUE(std::signbit(s));
  EXPECT_EQ(c, 1.0);
  eng::smath::sinCos(std::nan(""), s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

}  // namespace
