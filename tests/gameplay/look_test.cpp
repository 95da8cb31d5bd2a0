// How the play field reads under its own light and labels: the labels cross the light pipe as
// often as the backdrop, and the pipe must show its roundness instead of clipping to flat white.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/models/column_models.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/text.h"
#include "play_field.h"

namespace {
using namespace testing_play;

float Brightest(glm::vec3 c) { return std::max({c.r, c.g, c.b}); }
float Dimmest(glm::vec3 c) { return std::min({c.r, c.g, c.b}); }

TEST_F(PlayField, EveryPlayLabelHasADarkRim) {
  Kelu::Gameplay* g = Start({Pattern({Plain(0.5f)})});
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->perfectText, nullptr);
  const std::pair<const char*, const eng::Text*> labels[] = {{"level", g->levelText},
                                                             {"score", g->scoreText},
                                                             {"combo", g->comboText},
                                                             {"perfect", g->perfectText->getComponent<eng::Text>()}};
  for (const auto& [name, label] : labels) {
    ASSERT_NE(label, nullptr) << name;
    ASSERT_TRUE(label->hasOutline()) << name;
    EXPECT_GE(label->outlineWidth(), label->fontSize() * 0.04f) << name;
    const glm::vec4 rim = label->outlineColor();
    EXPECT_LT(0.3f * rim.r + 0.59f * rim.g + 0.11f * rim.b, 0.3f) << name;
    EXPECT_GE(rim.a, 0.8f) << name;
  }
}

// The pipe's wall as the play camera sees it, lit as the lit shader lights it per vertex.
TEST_F(PlayField, ThePipeShadesRoundUnderThePlayFieldsLight) {
  Kelu::Gameplay* g = Start({Pattern({Plain(0.5f)})});
  ASSERT_NE(g, nullptr);
  const eng::Light* light = eng::Light::main();
  ASSERT_NE(light, nullptr);
  const glm::vec3 toLight = -light->transform().forward();
  const glm::vec3 lightColor = glm::vec3(light->color) * light->intensity;
  const glm::vec3 ambient = glm::vec3(eng::RenderSettings::ambientLight());
  const glm::vec3 toCamera = -g->GetCamera()->transform().forward();

  const eng::MeshData pipe = Kelu::PipeModel();
  int seen = 0, clipped = 0;
  float darkest = 1.f, brightest = 0.f;
  for (std::size_t i = 0; i < pipe.positions.size(); ++i) {
    const glm::vec3 n = pipe.normals[i];
    if (std::abs(n.y) > 0.5f || glm::dot(n, toCamera) < 0.2f) continue;  // caps, far side, grazing
    const glm::vec3 lit = glm::vec3(pipe.colors[i]) * (ambient + lightColor * std::max(glm::dot(n, toLight), 0.f));
    ++seen;
    if (Dimmest(lit) >= 1.f) ++clipped;  // flat white
    const float shown = std::min(Brightest(lit), 1.f);
    darkest = std::min(darkest, shown);
    brightest = std::max(brightest, shown);
  }
  ASSERT_GT(seen, 0);
  EXPECT_EQ(clipped, 0) << "of " << seen << " vertices in view";
  EXPECT_LT(darkest, brightest * 0.7f);  // shaded from light to shadow
}

}  // namespace
