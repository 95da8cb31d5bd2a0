// The play field's pictures are painted once per run: the next level's build only places them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/ui_image.h"
#include "play_field.h"

namespace {
using namespace testing_play;

// Each picture of the HUD by its image's path under the gauge and the hint.
std::map<std::string, const eng::Sprite*> HudPictures(Kelu::Gameplay& g) {
  std::map<std::string, const eng::Sprite*> pictures;
  eng::Object* hud = g.fillbasket->gameObject().parent()->parent();
  for (const char* path : {"Basket/Back", "Basket/Track", "Basket/Fill", "Basket/Picture", "HoldHint/Visual/Hand"}) {
    eng::Object* node = hud;
    for (std::string rest = path; node && !rest.empty();) {
      const auto slash = rest.find('/');
      node = node->findChild(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    auto* image = node ? node->getComponent<eng::UiImage>() : nullptr;
    pictures[path] = image ? image->sprite().get() : nullptr;
  }
  return pictures;
}

struct HudArtTest : PlayField {};

TEST_F(HudArtTest, TheNextLevelReusesEveryPictureOfTheFirst) {
  auto pattern = Pattern({Plain(0.40f), Plain(0.42f), Plain(0.44f)});
  Kelu::Gameplay* first = Start({pattern});
  ASSERT_NE(first, nullptr);
  const auto before = HudPictures(*first);
  for (const auto& [path, sprite] : before) EXPECT_NE(sprite, nullptr) << path;

  // The same fruit again, so that its basket is asked for again.
  Kelu::Profile::Instance()->SetFruitName(first->FruitAsset()->name);
  rt().scenes().unloadAsync(rt().scenes().findByName("Gameplay"));
  Frame();
  Kelu::Gameplay* second = Start({pattern});
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(HudPictures(*second), before);
}

}  // namespace
