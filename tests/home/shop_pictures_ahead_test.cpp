// The slicer shop's pictures are asked for while the home screen, which opens the shop, is up:
// one a frame, so a shop opened from it finds them painted; never while the screen is away.
#include "home_fixture.h"
#include "platform/ui/sprite.h"
#include "shop/shop_pictures_ahead.h"

namespace hometest {
namespace {

using Kelu::ShopPicturesAhead;

class ShopPicturesAheadTest : public HomeTest {
 public:
  bool Made(const std::string& path) { return rt().resources().assetIfMade<eng::Sprite>(path) != nullptr; }
  std::vector<std::string> SlicerPictures() const {
    std::vector<std::string> paths;
    for (const Item& skin : kSkins) paths.push_back(std::string("Sprites/slicer_") + skin.id);
    return paths;
  }
  void AddAhead() { eng::Object::create("Ahead")->addComponent<ShopPicturesAhead>(); }
};

TEST_F(ShopPicturesAheadTest, OnePictureAFrameSlicersFirstUntilTheSlicerShopsPicturesAndArtAreMade) {
  StartGame();
  const std::vector<std::string> slicers = SlicerPictures();
  for (const std::string& path : slicers) ASSERT_FALSE(Made(path)) << path << " was made before it was asked for";
  AddAhead();

  frame();
  EXPECT_TRUE(Made(slicers[0]));
  EXPECT_FALSE(Made(slicers[1])) << "more than one picture in one frame";

  run(static_cast<int>(ShopPicturesAhead::Steps().size()));
  for (const std::string& path : slicers) EXPECT_TRUE(Made(path)) << path;
  EXPECT_TRUE(Made("Generated/shop-rays")) << "the shops' own art";
  EXPECT_FALSE(visible(SceneID::SlicerShop));
}

TEST_F(ShopPicturesAheadTest, NothingIsAskedForWhileTheHomeScreenIsAway) {
  StartGame();
  tap({540.f, 960.f});
  settle();
  ASSERT_TRUE(parked(home));
  AddAhead();
  run(40);
  for (const std::string& path : SlicerPictures()) EXPECT_FALSE(Made(path)) << path;
}

}  // namespace
}  // namespace hometest
