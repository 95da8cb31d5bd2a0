// The home screen's own pictures are painted beside the game: building the screen holds none of
// them painted, so the build itself did no painting; asked for ahead, the build takes them.
#include "home_fixture.h"
#include "platform/ui/sprite.h"

namespace hometest {
namespace {

const char* const kPictures[] = {"badge",
                                 "SlicerShopButton-face",
                                 "SlicerShopButton-icon",
                                 "FruitShopButton-face",
                                 "FruitShopButton-icon",
                                 "SettingsButton-face",
                                 "SettingsButton-icon",
                                 "RateButton-face",
                                 "RateButton-icon",
                                 "SocialButton-face",
                                 "SocialButton-icon"};

class HomePicturesTest : public HomeTest {
 public:
  std::shared_ptr<eng::Sprite> Picture(const std::string& name) {
    return rt().resources().assetIfMade<eng::Sprite>("Generated/home-" + name);
  }
};

TEST_F(HomePicturesTest, BuildingTheScreenLeavesItsPicturesToThePainters) {
  StartGame();
  for (const char* name : kPictures) {
    const auto sprite = Picture(name);
    ASSERT_NE(sprite, nullptr) << name << " was not made by the build";
    EXPECT_EQ(sprite->texture().heldBytes(), 0u) << name << " was painted while the screen was built";
  }
}

TEST_F(HomePicturesTest, PicturesAskedForAheadAreTheOnesTheScreenIsBuiltWith) {
  StartServices();
  Kelu::PaintHomePicturesAhead();
  std::vector<std::shared_ptr<eng::Sprite>> ahead;
  for (const char* name : kPictures) {
    ahead.push_back(Picture(name));
    ASSERT_NE(ahead.back(), nullptr) << name << " was not asked for ahead";
  }
  manager->LoadMainScene();
  settle();
  for (std::size_t i = 0; i < ahead.size(); ++i) EXPECT_EQ(Picture(kPictures[i]), ahead[i]) << kPictures[i];
}

}  // namespace
}  // namespace hometest
