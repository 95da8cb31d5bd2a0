// A turn advanced step by step stays on the path of setting its Euler angles outright, for small
// frame steps, uneven ones and single large jumps, about every axis and across 360 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gameplay/euler_turn.h"
#include "platform/scene/transform.h"

namespace {

// 1 - |cos| of half the angle between the two rotations: 0 when they are the same turn.
float Apart(const glm::quat& a, const glm::quat& b) { return 1.f - std::fabs(glm::dot(a, b)); }

TEST(EulerTurn, FollowsTheEulerPathAtEveryStep) {
  struct Case {
    const char* name;
    glm::vec3 from, by;
    std::vector<float> steps;  // progress added per step
  };
  const std::vector<float> frames(90, 1.f / 90.f);
  const Case cases[] = {
      {"small turn", {10.f, 200.f, 350.f}, {23.f, -46.f, 12.f}, frames},
      {"back across 360", {0.5f, 359.f, 300.f}, {-300.f, -359.f, 46.f}, frames},
      {"about one axis", {0.f, 0.f, 0.f}, {0.f, 0.f, -46.f}, frames},
      {"uneven steps", {90.f, 45.f, 180.f}, {40.f, 40.f, -40.f}, {0.3f, 0.01f, 0.f, 0.2f, 0.05f, 0.44f}},
      {"one jump", {12.f, 300.f, 7.f}, {-250.f, 170.f, 330.f}, {1.f}},
  };
  for (const Case& c : cases) {
    Kelu::EulerTurn turn(c.from, c.by);
    float p = 0.f;
    for (const float step : c.steps) {
      p += step;
      const glm::quat want = glm::normalize(eng::quatFromEuler(c.from + c.by * p));
      EXPECT_LT(Apart(glm::normalize(turn.At(p)), want), 2e-7f) << c.name << " at " << p;
    }
  }
}

}  // namespace
