#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <glm/geometric.hpp>

#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Box;
using uitest::UiTest;

namespace {

struct AlignCase {
  TextAlign h;
  TextVAlign v;
};

std::string alignName(const AlignCase& c) {
  const char* h[] = {"Left", "Center", "Right"};
  const char* v[] = {"Top", "Middle", "Bottom"};
  return std::string(h[static_cast<int>(c.h)]) + v[static_cast<int>(c.v)];
}

class TextAlignment : public UiTest, public ::testing::WithParamInterface<AlignCase> {};

constexpr float kSize = 60.f;
// The label's rectangle: 700 x 300 centred on the screen.
constexpr glm::vec2 kMin{190, 810}, kMax{890, 1110};

}  // namespace

TEST_P(TextAlignment, GlyphQuadsStayInsideTheRectOnTheAlignedSide) {
  const AlignCase c = GetParam();
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "label", {0, 0}, kMax - kMin)->addComponent<Text>();
  text->setText("Fruit 42");
  text->setFontSize(kSize);
  text->setAlignment(c.h, c.v);
  ui.refresh();

  const UiDrawList& list = ui.drawList();
  // Seven visible glyphs, one quad each (the space draws nothing), all from the coverage atlas.
  ASSERT_EQ(list.indices.size(), 7u * 6u);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_TRUE(list.batches[0].alphaOnlyTexture);
  ASSERT_TRUE(store.textures.count(list.batches[0].texture));
  EXPECT_TRUE(store.textures.at(list.batches[0].texture).alpha);

  const Box box = uitest::vertexBox(list);
  const float tol = 1.5f;
  EXPECT_GE(box.min.x, kMin.x - tol);
  EXPECT_GE(box.min.y, kMin.y - tol);
  EXPECT_LE(box.max.x, kMax.x + tol);
  EXPECT_LE(box.max.y, kMax.y + tol);

  const float near = 0.35f * kSize;  // bearings and the space between the ascent and the caps
  switch (c.h) {
    case TextAlign::Left: EXPECT_LT(box.min.x - kMin.x, near); break;
    case TextAlign::Right: EXPECT_LT(kMax.x - box.max.x, near); break;
    case TextAlign::Center: EXPECT_NEAR(box.center().x, (kMin.x + kMax.x) * 0.5f, 0.1f * kSize); break;
  }
  switch (c.v) {
    case TextVAlign::Top: EXPECT_LT(kMax.y - box.max.y, near); break;
    case TextVAlign::Bottom: EXPECT_LT(box.min.y - kMin.y, near); break;
    case TextVAlign::Middle: EXPECT_NEAR(box.center().y, (kMin.y + kMax.y) * 0.5f, 0.2f * kSize); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, TextAlignment,
    ::testing::Values(AlignCase{TextAlign::Left, TextVAlign::Top}, AlignCase{TextAlign::Center, TextVAlign::Top},
                      AlignCase{TextAlign::Right, TextVAlign::Top}, AlignCase{TextAlign::Left, TextVAlign::Middle},
                      AlignCase{TextAlign::Center, TextVAlign::Middle}, AlignCase{TextAlign::Right, TextVAlign::Middle},
                      AlignCase{TextAlign::Left, TextVAlign::Bottom}, AlignCase{TextAlign::Center, TextVAlign::Bottom},
                      AlignCase{TextAlign::Right, TextVAlign::Bottom}),
    [](const auto& info) { return alignName(info.param); });

TEST_F(UiTest, ShadowDrawsAnOffsetCopyUnderTheText) {
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "coins", {0, 0}, {400, 100})->addComponent<Text>();
  text->setText("1234");
  text->setColor({1, 1, 1, 0.5f});
  text->setShadow({4, -6}, {0, 0, 0, 0.8f});
  ui.refresh();
  const UiDrawList& list = ui.drawList();
  ASSERT_EQ(list.vertices.size(), 2u * 4u * 4u);
  const std::size_t half = list.vertices.size() / 2;
  for (std::size_t i = 0; i < half; ++i) {
    const UiVertex& shadow = list.vertices[i];
    const UiVertex& main = list.vertices[half + i];
    EXPECT_NEAR(shadow.position.x - main.position.x, 4.f, 1e-3f);
    EXPECT_NEAR(shadow.position.y - main.position.y, -6.f, 1e-3f);
    EXPECT_EQ(shadow.uv, main.uv);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.8f * 0.5f);  // fades with the text
    EXPECT_FLOAT_EQ(main.color.a, 0.5f);
  }
}

TEST_F(UiTest, OutlineIsOneGrownCopyBetweenShadowAndFace) {
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "score", {0, 0}, {400, 100})->addComponent<Text>();
  text->setText("1234");
  text->setColor({1, 1, 1, 0.5f});
  text->setShadow({0, -9}, {0, 0, 0, 0.4f});
  text->setOutline(5.f, {0.2f, 0.1f, 0.3f, 0.8f});
  ui.refresh();
  const UiDrawList& list = ui.drawList();
  const std::size_t copy = 4u * 4u;            // four glyphs of four vertices
  ASSERT_EQ(list.vertices.size(), 3u * copy);  // shadow, rim, face
  const std::size_t rim = copy, face = 2u * copy;
  for (std::size_t g = 0; g < copy; g += 4) {
    // Corners 0 and 2 of a glyph's quad: the rim's reaches at least the outline's width further.
    const glm::vec2 faceLo = list.vertices[face + g].position, faceHi = list.vertices[face + g + 2].position;
    const glm::vec2 rimLo = list.vertices[rim + g].position, rimHi = list.vertices[rim + g + 2].position;
    EXPECT_LE(rimLo.x, faceLo.x - 5.f + 1e-3f) << "glyph " << g / 4;
    EXPECT_LE(rimLo.y, faceLo.y - 5.f + 1e-3f) << "glyph " << g / 4;
    EXPECT_GE(rimHi.x, faceHi.x + 5.f - 1e-3f) << "glyph " << g / 4;
    EXPECT_GE(rimHi.y, faceHi.y + 5.f - 1e-3f) << "glyph " << g / 4;
    EXPECT_NE(list.vertices[rim + g].uv, list.vertices[face + g].uv);  // a glyph of its own
  }
  EXPECT_FLOAT_EQ(list.vertices[rim].color.a, 0.8f * 0.5f);  // fades with the text
  EXPECT_FLOAT_EQ(list.vertices[rim].color.r, 0.2f);
  EXPECT_NEAR(list.vertices[0].position.y - list.vertices[face].position.y, -9.f, 1e-3f);
  EXPECT_FLOAT_EQ(list.vertices[face].color.a, 0.5f);
}

TEST_F(UiTest, WrappingBreaksBetweenWordsInsideTheWidth) {
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "hint", {0, 0}, {300, 600})->addComponent<Text>();
  text->setText("TAP TO SLICE THE FRUIT");
  text->setFontSize(48);
  text->setAlignment(TextAlign::Left, TextVAlign::Top);
  ui.refresh();
  const Box oneLine = uitest::vertexBox(ui.drawList());
  EXPECT_GT(oneLine.max.x, 390.f + 300.f);  // unwrapped it overflows

  text->setWrap(true);
  ui.refresh();
  const Box wrapped = uitest::vertexBox(ui.drawList());
  EXPECT_GE(wrapped.min.x, 390.f - 1.5f);
  EXPECT_LE(wrapped.max.x, 690.f + 1.5f);
  // At least three lines, each a line height below the previous one.
  EXPECT_GT(wrapped.max.y - wrapped.min.y, 2.f * text->lineHeight());
  // The same glyphs are drawn, only moved: the letter count is unchanged.
  EXPECT_EQ(ui.drawList().indices.size(), 18u * 6u);
}

TEST_F(UiTest, PreferredSizeMeasuresLinesAndNewlines) {
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "label", {0, 0}, {100, 100})->addComponent<Text>();
  text->setFontSize(50);
  text->setText("LEVEL 5");
  const glm::vec2 one = text->preferredSize();
  text->setText("LEVEL 5\nLEVEL 5");
  const glm::vec2 two = text->preferredSize();
  EXPECT_GT(one.x, 100.f);
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_NEAR(two.y - one.y, text->lineHeight(), 1e-3f);
  text->setText("LEVEL 55");
  EXPECT_GT(text->preferredSize().x, one.x);
}

TEST_F(UiTest, GlyphsFollowTheScreenScaleAndBakeOnce) {
  Object* canvas = makeCanvas();
  auto* text = makeNode(canvas, "score", {0, 0}, {600, 200})->addComponent<Text>();
  // A face of its own, so glyphs baked by other tests do not count.
  std::ifstream file(rt.resources().resolve(Font::kDefaultPath), std::ios::binary);
  auto font = Font::fromMemory({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  ASSERT_NE(font, nullptr);
  text->setFont(font);
  text->setText("88");
  text->setFontSize(80);
  ui.refresh();
  const Box big = uitest::vertexBox(ui.drawList());
  const TextureId atlas = ui.drawList().batches.at(0).texture;
  const int updates = store.textures.at(atlas).updates;

  ui.refresh();  // nothing new to bake: the atlas is not sent again
  EXPECT_EQ(store.textures.at(atlas).updates, updates);

  ui.setScreenSize(540, 960);
  ui.refresh();
  const Box small = uitest::vertexBox(ui.drawList());
  // Half as wide, give or take the glyphs' one-texel soft border at each bake size.
  EXPECT_NEAR(small.max.x - small.min.x, (big.max.x - big.min.x) * 0.5f, 3.f);
  EXPECT_EQ(store.textures.at(atlas).updates, updates + 1);  // glyphs baked at the smaller size
}

// A font atlas that fills up while the interface is laid out moves the glyphs placed before: a
// label laid out earlier in that pass still shows its own glyph, not what took its place.
TEST_F(UiTest, ALabelLaidOutBeforeTheFontAtlasFillsUpStillShowsItsGlyph) {
  auto load = [&] {
    std::ifstream file(rt.resources().resolve(Font::kDefaultPath), std::ios::binary);
    return Font::fromMemory({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  };
  auto font = load(), probe = load();
  ASSERT_NE(font, nullptr);
  // On a face of its own, the glyph after the label's that fills the atlas.
  struct Asked {
    uint32_t cp;
    float size, rim;
  };
  std::vector<Asked> fill;
  probe->glyph('A', 60.f);
  for (float rim : {0.f, 0.05f, 0.1f})
    for (float size : {128.f, 96.f})
      for (uint32_t cp = '!'; cp <= '~' && probe->atlasResets() == 0; ++cp) {
        probe->glyph(cp, size, rim);
        fill.push_back({cp, size, rim});
      }
  ASSERT_EQ(probe->atlasResets(), 1);
  const Asked last = fill.back();
  fill.pop_back();

  Object* canvas = makeCanvas();
  auto* label = makeNode(canvas, "label", {0, 400}, {400, 200})->addComponent<Text>();
  label->setFont(font);
  label->setText("A");
  label->setFontSize(60.f);
  ui.refresh();
  for (const Asked& a : fill) font->glyph(a.cp, a.size, a.rim);
  auto* title = makeNode(canvas, "title", {0, -400}, {400, 300})->addComponent<Text>();
  title->setFont(font);
  title->setText(std::string(1, static_cast<char>(last.cp)));
  title->setFontSize(last.size);
  if (last.rim > 0.f) title->setOutline(last.rim * last.size, glm::vec4(1.f));
  frames();
  ASSERT_EQ(font->atlasResets(), 1);

  const UiDrawList& list = ui.drawList();
  ASSERT_GE(list.vertices.size(), 8u);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (std::size_t v = 0; v < 4; ++v) {
    lo = glm::min(lo, list.vertices[v].uv);
    hi = glm::max(hi, list.vertices[v].uv);
  }
  const glm::vec4 uv = font->glyph('A', 60.f).uv;
  EXPECT_NEAR(lo.x, uv.x, 1e-6f);
  EXPECT_NEAR(lo.y, std::min(uv.y, uv.w), 1e-6f);
  EXPECT_NEAR(hi.x, uv.z, 1e-6f);
  EXPECT_NEAR(hi.y, std::max(uv.y, uv.w), 1e-6f);
}

TEST(TextDecoding, Utf8CodepointsAndMalformedBytes) {
  const std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x8E\xFF";
  std::size_t i = 0;
  EXPECT_EQ(nextCodepoint(s, i), 0x41u);
  EXPECT_EQ(nextCodepoint(s, i), 0xE9u);
  EXPECT_EQ(nextCodepoint(s, i), 0x20ACu);
  EXPECT_EQ(nextCodepoint(s, i), 0x1F34Eu);
  EXPECT_EQ(nextCodepoint(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
  const std::string cut = "\xE2\x82";
  i = 0;
  EXPECT_EQ(nextCodepoint(cut, i), 0xFFFDu);
}
