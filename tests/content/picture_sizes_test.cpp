// Painted pictures come at the size the interface shows them on this screen, never above the size
// they were made at for a 1080-wide phone.
#include <gtest/gtest.h>

#include "content/templates/level_templates.h"
#include "platform/ui/picture_size.h"
#include "platform/ui/sprite.h"
#include "support/test_world.h"

namespace {

TEST(PictureTexels, FollowTheCanvasScaleUpToTheReferenceSize) {
  struct Case {
    int reference;
    float scale;
    int texels;
  };
  const Case cases[] = {
      {256, 1.f, 256},             // the reference phone: as made, float noise adds no texel
      {256, 720.f / 1080.f, 171},  // a part-covered texel is kept
      {128, 720.f / 1080.f, 86},
      {256, 0.5f, 128},
      {256, 2.f, 256},  // a larger screen keeps the reference size
      {256, 0.f, 1},
      {0, 1.f, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::pictureTexels(c.reference, c.scale), c.texels) << c.reference << " at " << c.scale;
}

TEST(PictureTexels, CataloguePicturesArePaintedForTheScreenTheGameRunsOn) {
  struct Case {
    int width, height;
    int picture, badge;
  };
  for (const Case c : {Case{720, 1280, 171, 86}, Case{1080, 1920, 256, 128}, Case{1440, 2560, 256, 128}}) {
    TestWorld world;
    world.options.screenWidth = c.width;
    world.options.screenHeight = c.height;
    world.boot();
    Kelu::RegisterLevelTemplates(world.rt().resources());
    for (const char* path : {"Sprites/fruit_apple", "Sprites/basket_apple", "Sprites/slicer_ring"}) {
      const auto sprite = eng::Sprite::load(path);
      ASSERT_NE(sprite, nullptr) << path;
      EXPECT_EQ(sprite->width(), c.picture) << path << " at " << c.width;
      EXPECT_EQ(sprite->height(), c.picture) << path << " at " << c.width;
    }
    const auto coin = eng::Sprite::load("Sprites/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), c.badge) << c.width;
  }
}

}  // namespace
