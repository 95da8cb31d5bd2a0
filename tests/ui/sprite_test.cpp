/*
 * Checks how sprites are loaded, cached and released, then samples pixels from the shape
 * rasteriser and the borders of generated rounded rectangles. The file tests write real PNGs into
 * a temporary asset root and gather error log lines through a sink, so that a test can count the
 * failures reported. The texture test follows one sprite from an image component through a UI
 * refresh into the fake store. Cached sprites are held outside the fixture, so its teardown
 * unloads the unused ones before the directory goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/base/log.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/raster.h"
#include "platform/ui/sprite_factory.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

class SpriteFiles : public UiTest {
 protected:
  SpriteFiles() {
    // The test's name keeps the directories of different tests apart. current_test_info() is set
    // here because gtest constructs the fixture while its test is current.
    root = std::filesystem::temp_directory_path() /
           ("zandor_ui_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "Sprites");
    rt.resources().setAssetRoot(root);
    log::setSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors.emplace_back(line);
    });
  }
  ~SpriteFiles() override {
    // The sink captured this, so it has to go before errors is destroyed, or a later log line
    // would write through a dangling pointer.
    log::setSink(nullptr);
    // The test body's local pointers are gone by now, so its sprites count as unused and a later
    // test asking for the same path reads its own file.
    Sprite::unloadUnused();
    std::filesystem::remove_all(root);
  }
  // Writes an opaque image whose red byte counts pixels modulo 251: pixel 0 has 0, pixel 1 has 1,
  // pixel 251 has 0 again. A failed write ends only this helper; the calling test goes on.
  void writePng(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
      px[static_cast<std::size_t>(i * 4)] = static_cast<uint8_t>(i % 251);
      px[static_cast<std::size_t>(i * 4 + 3)] = 255;
    }
    ASSERT_NE(stbi_write_png((root / name).string().c_str(), w, h, 4, px.data(), w * 4), 0);
  }

  std::filesystem::path root;
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(SpriteFiles, LoadsPngsByPathOnceAndRemembersMisses) {
  writePng("Sprites/knife.png", 300, 200);
  auto a = Sprite::load("Sprites/knife");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 300);
  EXPECT_EQ(a->height(), 200);
  EXPECT_EQ(a->uv(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(Sprite::load("Sprites/knife.png"), a);  // same file, same sprite
  EXPECT_EQ(Sprite::load("Sprites/knife"), a);
  // Red of the first two pixels of the top row. Had the rows been flipped, the first byte would
  // come from pixel 199 * 300 and be 213.
  EXPECT_EQ(a->texture().pixels()[0], 0);
  EXPECT_EQ(a->texture().pixels()[4], 1);

  // Both calls return null, but only the first logs, so the count stays at 1.
  EXPECT_EQ(Sprite::load("Sprites/missing"), nullptr);
  EXPECT_EQ(Sprite::load("Sprites/missing"), nullptr);
  EXPECT_EQ(errors.size(), 1u);

  std::filesystem::path junk = root / "Sprites/junk.png";
  { std::ofstream(junk) << "not an image"; }
  // A file that exists but cannot be decoded also gives null and adds one error of its own.
  EXPECT_EQ(Sprite::load("Sprites/junk"), nullptr);
  EXPECT_EQ(errors.size(), 2u);

  // Nothing else holds the sprite: unloading lets the next load read the file again.
  a.reset();
  Sprite::unloadUnused();
  writePng("Sprites/knife.png", 10, 20);
  auto b = Sprite::load("Sprites/knife");
  ASSERT_NE(b, nullptr);
  // 20 rows instead of the earlier 200 show that the cached picture was dropped.
  EXPECT_EQ(b->height(), 20);
}

// Drawn pictures are registered by path and win over a file of the same name; a file fills in
// for a path nothing registered.
TEST_F(SpriteFiles, RegisteredPicturesComeFirstAndAreDrawnOncePerRun) {
  writePng("Sprites/coin.png", 30, 30);
  int drawn = 0;
  const auto draw = [&drawn] {
    ++drawn;
    return sprite_factory::circle(16);
  };
  auto drawnCoin = Sprite::cached("Sprites/coin", draw);
  EXPECT_EQ(Sprite::cached("Sprites/coin", draw), drawnCoin);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Sprite::load("Sprites/coin"), drawnCoin);

  writePng("Sprites/star.png", 40, 40);
  auto file = Sprite::load("Sprites/star");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->width(), 40);
  EXPECT_TRUE(errors.empty());
}

TEST_F(UiTest, TexturesReachTheStoreOnceAndLeaveWithTheirSprite) {
  Object* canvas = makeCanvas();
  auto* image = makeNode(canvas, "coin", {0, 0}, {100, 100})->addComponent<UiImage>();
  auto sprite = sprite_factory::circle(32);
  // The image now shares the sprite with the local pointer; both must let go before the texture
  // can be destroyed.
  image->setSprite(sprite);
  ui.refresh();
  ui.refresh();
  ASSERT_EQ(store.textures.size(), 1u);
  const TextureId id = store.textures.begin()->first;
  EXPECT_EQ(store.textures.at(id).width, 32);
  EXPECT_FALSE(store.textures.at(id).alpha);
  EXPECT_EQ(ui.drawList().batches.at(0).texture, id);

  // A new store (a new GL context) gets the pixels again.
  uitest::FakeTextureStore second;
  ui.setTextureStore(&second);
  ui.refresh();
  EXPECT_EQ(second.textures.size(), 1u);

  image->setSprite(nullptr);
  sprite.reset();
  // The texture is destroyed as soon as the last holder lets go, without waiting for a refresh.
  EXPECT_EQ(second.destroyed, 1);
  EXPECT_TRUE(second.textures.empty());
  EXPECT_EQ(store.destroyed, 0);  // the old store is no longer in use
  ui.refresh();
  // An image without a sprite still draws its quad, using the white texture.
  EXPECT_EQ(ui.drawList().batches.at(0).texture, kWhiteTexture);
}

TEST(Raster, ShapesHaveSolidInsidesSoftEdgesAndClearOutsides) {
  Bitmap b(64, 64);
  raster::fillCircle(b, {32, 32}, 20, {1, 0, 0, 1});
  EXPECT_EQ(b.pixel(32, 32), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(b.pixel(2, 2).a, 0.f);
  // Along a row through the centre, alpha ramps over about one pixel at the rim.
  const float rim = b.pixel(51, 32).a + b.pixel(52, 32).a;
  // The rim lies at x = 32 + 20 = 52, between pixels 51 and 52. A one-pixel ramp makes their
  // alphas add up to about 1; the bounds reject two full pixels (2) and two clear ones (0).
  EXPECT_GT(b.pixel(50, 32).a, 0.99f);
  EXPECT_GT(rim, 0.3f);
  EXPECT_LT(rim, 1.7f);
  EXPECT_EQ(b.pixel(54, 32).a, 0.f);

  Bitmap r(100, 60);
  raster::fillRoundedRect(r, {0, 0}, {100, 60}, 20, {0, 0, 1, 1});
  raster::strokeRoundedRect(r, {0, 0}, {100, 60}, 20, 4, {1, 1, 1, 1});
  EXPECT_EQ(r.pixel(0, 0).a, 0.f);                    // cut corner
  EXPECT_EQ(r.pixel(50, 1), glm::vec4(1, 1, 1, 1));   // outline on the edge
  EXPECT_EQ(r.pixel(50, 30), glm::vec4(0, 0, 1, 1));  // fill inside

  Bitmap ring(64, 64);
  raster::fillRing(ring, {32, 32}, 30, 6, {1, 1, 1, 1});
  EXPECT_EQ(ring.pixel(32, 32).a, 0.f);
  EXPECT_GT(ring.pixel(32 + 27, 32).a, 0.99f);

  Bitmap glow(64, 64);
  raster::radialGlow(glow, {32, 32}, 32, {1, 1, 0, 1});
  // Starts above any alpha so the first comparison passes; from there each sample, four pixels
  // further out, must be strictly fainter.
  float last = 2.f;
  for (int x = 32; x < 64; x += 4) {
    const float a = glow.pixel(x, 32).a;
    EXPECT_LT(a, last);
    last = a;
  }
  EXPECT_GT(glow.pixel(32, 32).a, 0.9f);
}

TEST(Raster, BleedingGivesClearPixelsTheNeighbouringColour) {
  Bitmap b(8, 1);
  b.setPixel(3, 0, {1, 0.5f, 0, 1});
  // Each pass carries colour one pixel further, so two passes from x = 3 reach 1 to 5. Alpha stays
  // 0, and green 0.5 is stored as the byte 128.
  raster::bleedEdges(b, 2);
  EXPECT_EQ(b.pixel(2, 0), glm::vec4(1, 128.f / 255.f, 0, 0));
  EXPECT_EQ(b.pixel(5, 0), glm::vec4(1, 128.f / 255.f, 0, 0));
  EXPECT_EQ(b.pixel(7, 0), glm::vec4(0));  // beyond two passes
}

TEST(SpriteFactory, RoundedRectsCarryANineSliceBorder) {
  auto s = sprite_factory::roundedRect(64, 48, 12.f, glm::vec4(1.f), 3.f, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(s->size(), glm::vec2(64, 48));
  // One pixel more than the radius of 12. For the tiny sprite the cap of 10 / 2 = 5 applies
  // instead.
  EXPECT_EQ(s->border(), glm::vec4(13.f));
  auto tiny = sprite_factory::roundedRect(10, 10, 40.f, glm::vec4(1.f));
  EXPECT_EQ(tiny->border(), glm::vec4(5.f));  // never more than half the sprite
}
