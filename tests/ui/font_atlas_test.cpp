// The font atlas on the GPU side only: once a store that draws has it, its CPU copy goes, new
// glyphs reach the store as rectangles, and a new store (a lost GL context) or a read gets the
// same atlas baked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/texture.h"

namespace {

using namespace eng;

// A store that keeps what the GPU would hold of one alpha texture.
class AlphaStore final : public TextureStore {
 public:
  TextureId createRgba(int, int, const uint8_t*) override { return 0; }
  TextureId createAlpha(int w, int h, const uint8_t* pixels) override {
    width = w;
    image.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return 3;
  }
  void updateAlpha(TextureId, int w, int h, const uint8_t* pixels) override { createAlpha(w, h, pixels); }
  void updateAlphaRegion(TextureId, int x, int y, int w, int h, const uint8_t* texels) override {
    ++regions;
    for (int row = 0; row < h; ++row)
      std::copy_n(texels + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), w,
                  image.begin() + (static_cast<std::ptrdiff_t>(y + row) * width + x));
  }
  void destroy(TextureId) override {}
  glm::ivec2 size(TextureId) const override { return {width, 0}; }

  int width = 0;
  int regions = 0;
  std::vector<uint8_t> image;
};

std::shared_ptr<Font> LoadFont() {
  std::ifstream file(std::filesystem::path(ZANDOR_SOURCE_DIR) / "assets" / Font::kDefaultPath, std::ios::binary);
  return Font::fromMemory({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
}

// The atlas of a fresh face with one glyph baked at 64 pixels.
std::vector<uint8_t> LoadFontWith(uint32_t cp) {
  auto font = LoadFont();
  font->glyph(cp, 64.f);
  return font->atlas().pixels();
}

std::size_t Covered(const std::vector<uint8_t>& image) {
  return static_cast<std::size_t>(std::count_if(image.begin(), image.end(), [](uint8_t c) { return c > 0; }));
}

TEST(FontAtlas, LetGoAfterUploadAndBakedAgainTheSameForANewStoreOrARead) {
  auto font = LoadFont();
  ASSERT_NE(font, nullptr);
  for (uint32_t cp : {'L', 'e', 'v', 'l'}) font->glyph(cp, 40.f);
  Texture& atlas = font->atlas();

  AlphaStore first;
  auto firstLink = std::make_shared<TextureLink>(TextureLink{&first});
  atlas.idFor(firstLink);
  EXPECT_EQ(atlas.heldBytes(), 0u);
  const std::size_t before = Covered(first.image);
  EXPECT_GT(before, 0u);

  // Glyphs baked after the upload: sent as rectangles, nothing held on the CPU side.
  for (uint32_t cp : {'8', 'W', 'g'}) font->glyph(cp, 120.f);
  atlas.idFor(firstLink);
  EXPECT_EQ(first.regions, 3);
  EXPECT_EQ(atlas.heldBytes(), 0u);
  EXPECT_GT(Covered(first.image), before);

  AlphaStore second;
  auto secondLink = std::make_shared<TextureLink>(TextureLink{&second});
  atlas.idFor(secondLink);
  EXPECT_EQ(second.image, first.image);
  EXPECT_EQ(atlas.heldBytes(), 0u);
  EXPECT_EQ(atlas.pixels(), first.image);
}

// A glyph waiting to be sent when a read makes the pixels again is in them, and the store then
// gets the whole atlas at the next draw.
TEST(FontAtlas, AGlyphWaitingToBeSentWhenAReadMakesThePixelsAgainReachesTheStore) {
  auto font = LoadFont();
  ASSERT_NE(font, nullptr);
  font->glyph('A', 64.f);
  Texture& atlas = font->atlas();
  AlphaStore store;
  auto link = std::make_shared<TextureLink>(TextureLink{&store});
  atlas.idFor(link);
  font->glyph('B', 64.f);
  const std::vector<uint8_t> read = atlas.pixels();
  atlas.idFor(link);
  EXPECT_EQ(store.image, read);
  EXPECT_GT(Covered(read), Covered(LoadFontWith('A')));
  EXPECT_EQ(atlas.heldBytes(), 0u);
}

// Texels at least half covered on the middle row of a glyph's cell in the atlas.
int SolidAcrossMiddle(const std::vector<uint8_t>& atlas, const Font::Glyph& g) {
  const int height = static_cast<int>(atlas.size() / Font::kAtlasWidth);
  const int x0 = static_cast<int>(g.uv.x * Font::kAtlasWidth), x1 = static_cast<int>(g.uv.z * Font::kAtlasWidth);
  const int y = static_cast<int>((g.uv.y + g.uv.w) * 0.5f * static_cast<float>(height));
  int solid = 0;
  for (int x = x0; x < x1; ++x) solid += atlas[static_cast<std::size_t>(y) * Font::kAtlasWidth + x] >= 128;
  return solid;
}

TEST(FontAtlas, ARimGrowsTheGlyphByItsWidthOnEverySide) {
  auto font = LoadFont();
  const Font::Glyph face = font->glyph('I', 64.f);
  const Font::Glyph rim = font->glyph('I', 64.f, 4.f / 64.f);  // four baked texels
  ASSERT_TRUE(face.visible && rim.visible);
  EXPECT_NE(rim.uv, face.uv);
  EXPECT_NEAR((rim.max.x - rim.min.x) - (face.max.x - face.min.x), 2.f * 5.f / 64.f,
              1e-4f);  // radius and a texel of soft edge
  const std::vector<uint8_t> atlas = font->atlas().pixels();
  EXPECT_NEAR(SolidAcrossMiddle(atlas, rim) - SolidAcrossMiddle(atlas, face), 8, 1);
  // Asked again, the same glyph: nothing new is baked.
  EXPECT_EQ(font->glyph('I', 64.f, 4.f / 64.f).uv, rim.uv);
}

// Coverage inside a glyph's cell (its texture rectangle) of an atlas `width` texels wide.
std::vector<uint8_t> Cell(const std::vector<uint8_t>& atlas, const Font::Glyph& g) {
  const int height = static_cast<int>(atlas.size() / Font::kAtlasWidth);
  const int x0 = static_cast<int>(std::lround(g.uv.x * Font::kAtlasWidth));
  const int x1 = static_cast<int>(std::lround(g.uv.z * Font::kAtlasWidth));
  const int y0 = static_cast<int>(std::lround(g.uv.y * static_cast<float>(height)));
  const int y1 = static_cast<int>(std::lround(g.uv.w * static_cast<float>(height)));
  std::vector<uint8_t> cell;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) cell.push_back(atlas[static_cast<std::size_t>(y) * Font::kAtlasWidth + x]);
  return cell;
}

// An atlas starts small and grows when full; every glyph baked before still reads as itself, in
// the atlas a new store gets and in the one the first store was sent.
TEST(FontAtlas, AFullAtlasGrowsAndEveryGlyphStillReadsAsItself) {
  auto font = LoadFont();
  ASSERT_NE(font, nullptr);
  Texture& atlas = font->atlas();
  AlphaStore store;
  auto link = std::make_shared<TextureLink>(TextureLink{&store});
  atlas.idFor(link);
  const int startHeight = atlas.height();
  const uint64_t changes = Font::layoutChanges();

  struct Asked {
    uint32_t cp;
    float size, rim;
  };
  std::vector<Asked> asked;
  for (float rim : {0.f, 0.05f})
    for (float size : {128.f, 96.f})
      for (uint32_t cp = 'A'; cp <= 'z'; ++cp)
        if (std::isalpha(static_cast<int>(cp))) {
          font->glyph(cp, size, rim);
          asked.push_back({cp, size, rim});
        }
  atlas.idFor(link);
  EXPECT_GT(atlas.height(), startHeight);
  EXPECT_EQ(font->atlasResets(), 0);
  EXPECT_GT(Font::layoutChanges(), changes);

  const std::vector<uint8_t> baked = atlas.pixels();
  ASSERT_EQ(baked.size(), static_cast<std::size_t>(Font::kAtlasWidth) * static_cast<std::size_t>(atlas.height()));
  EXPECT_EQ(store.image, baked);
  for (const Asked& a : asked) {
    auto alone = LoadFont();
    const Font::Glyph own = alone->glyph(a.cp, a.size, a.rim);
    const Font::Glyph g = font->glyph(a.cp, a.size, a.rim);
    const std::vector<uint8_t> cell = Cell(baked, g);
    EXPECT_GT(Covered(cell), 0u) << static_cast<char>(a.cp) << " at " << a.size;
    EXPECT_EQ(cell, Cell(alone->atlas().pixels(), own)) << static_cast<char>(a.cp) << " at " << a.size;
  }
}

}  // namespace
