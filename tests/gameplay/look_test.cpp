// The labels over the play field cross the light pipe as often as the backdrop: each needs a dark
// rim wide enough to read on white.
#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "play_field.h"

namespace {
using namespace testing_play;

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

}  // namespace
