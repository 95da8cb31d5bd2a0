// The soft rays behind a reward: plain triangles that look like the picture they stand for (rays
// fading to the rim, a glow between them gone by 0.6 of the radius), cover each point once at
// most, and leave the dark between the rays and the square's corners out.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "content/ui_kit.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_mesh.h"
#include "screens/rays.h"
#include "support/test_world.h"

namespace {

using Kelu::Rays;

struct Cover {
  int triangles = 0;  // how many cover the point
  float alpha = 0.f;  // the last one's, interpolated
};

Cover CoverAt(const eng::UiDrawList& list, glm::vec2 p) {
  Cover c;
  for (std::size_t k = 0; k + 2 < list.indices.size(); k += 3) {
    const eng::UiVertex& a = list.vertices[list.indices[k]];
    const eng::UiVertex& b = list.vertices[list.indices[k + 1]];
    const eng::UiVertex& d = list.vertices[list.indices[k + 2]];
    const glm::vec2 e1 = b.position - a.position, e2 = d.position - a.position, q = p - a.position;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-9f) continue;
    const float u = (q.x * e2.y - q.y * e2.x) / det, v = (e1.x * q.y - e1.y * q.x) / det;
    if (u < 0.f || v < 0.f || u + v > 1.f) continue;
    ++c.triangles;
    c.alpha = a.color.a * (1.f - u - v) + b.color.a * u + d.color.a * v;
  }
  return c;
}

struct RaysTest : ::testing::Test {
  static constexpr float kRadius = 100.f;
  TestWorld world{"zandor-rays"};
  Rays* rays = nullptr;
  eng::UiDrawList list;

  RaysTest() {
    world.boot();
    eng::Canvas* canvas = Kelu::ui::MakeCanvas(nullptr, "Canvas", 0);
    eng::Object* node =
        Kelu::ui::MakeNode(&canvas->gameObject(), "Rays", {0.5f, 0.5f}, {0.f, 0.f}, {2 * kRadius, 2 * kRadius});
    rays = node->addComponent<Rays>();
    rays->setColor({1.f, 0.9f, 0.5f, 0.5f});
    Populate();
  }
  void Populate() {
    list.clear();
    eng::UiMesh mesh(list, nullptr);
    rays->populate(mesh, {{-kRadius, -kRadius}, {2 * kRadius, 2 * kRadius}});
  }
  static glm::vec2 Polar(float degrees, float r) {
    const float a = glm::radians(degrees);
    return kRadius * r * glm::vec2(std::cos(a), std::sin(a));
  }
};

TEST_F(RaysTest, LooksLikeRaysAroundAGlow) {
  const float sector = 360.f / Rays::kRays;
  const float firstAxis = sector * 0.5f, between = sector;  // the first ray's axis, and the dark after it
  struct Case {
    const char* where;
    float degrees, r;
    bool covered;
    float alpha;  // the picture's, times the colour's 0.5
  };
  const std::vector<Case> cases = {
      {"the centre", 3.f, 0.01f, true, 0.5f * 0.8f * 0.99f},
      {"a ray halfway out", firstAxis, 0.5f, true, 0.5f * 0.7f * 0.5f},
      {"another ray near its rim", firstAxis + 5 * sector, 0.95f, true, 0.5f * 0.7f * 0.05f},
      {"between rays in the glow", between, 0.3f, true, 0.5f * 0.8f * 0.5f * 0.7f},
      {"between rays past the glow", between, 0.8f, false, 0.f},
      {"beyond the rim on a ray", firstAxis, 1.05f, false, 0.f},
      {"the square's corner", 45.f, 1.35f, false, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const Cover cover = CoverAt(list, Polar(c.degrees, c.r));
    EXPECT_EQ(cover.triangles > 0, c.covered);
    if (c.covered) {
      EXPECT_NEAR(cover.alpha, c.alpha, 0.02f);
    }
  }
  for (const eng::UiVertex& v : list.vertices) EXPECT_EQ(glm::vec3(v.color), glm::vec3(1.f, 0.9f, 0.5f));
}

// Behind something opaque in the middle (the crate) the rays leave a hole, and look the same
// outside it.
TEST_F(RaysTest, AHoleLeavesOutTheMiddleOnly) {
  rays->setHole(0.5f);
  Populate();
  const float firstAxis = 180.f / Rays::kRays, between = 360.f / Rays::kRays;
  struct Case {
    const char* where;
    float degrees, r;
    bool covered;
    float alpha;
  };
  const std::vector<Case> cases = {
      {"the centre", 3.f, 0.01f, false, 0.f},
      {"a ray inside the hole", firstAxis, 0.45f, false, 0.f},
      {"a ray past the hole", firstAxis, 0.7f, true, 0.5f * 0.7f * 0.3f},
      {"the glow past the hole", between, 0.55f, true, 0.5f * 0.8f * (1.f - 0.55f / 0.6f) * 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const Cover cover = CoverAt(list, Polar(c.degrees, c.r));
    EXPECT_EQ(cover.triangles, c.covered ? 1 : 0);
    if (c.covered) {
      EXPECT_NEAR(cover.alpha, c.alpha, 0.02f);
    }
  }
}

TEST_F(RaysTest, CoversEachPointOnceAndAboutHalfTheSquare) {
  int covered = 0, samples = 0;
  for (float y = -kRadius + 0.37f; y < kRadius; y += 3.1f)
    for (float x = -kRadius + 0.53f; x < kRadius; x += 3.1f) {
      const int n = CoverAt(list, {x, y}).triangles;
      ASSERT_LE(n, 1) << "blended twice at " << x << ", " << y;
      covered += n;
      ++samples;
    }
  const float share = static_cast<float>(covered) / static_cast<float>(samples);
  EXPECT_GT(share, 0.4f);
  EXPECT_LT(share, 0.6f);
}

}  // namespace
