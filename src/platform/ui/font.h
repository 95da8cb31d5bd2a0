#pragma once
// A TrueType face whose glyphs are baked on first use into one coverage atlas, at a few pixel
// sizes; a text picks the bake size nearest above its size on screen, so glyphs stay sharp from
// small labels to big titles. Layout metrics are in em units (multiply by the font size).
// Once the GPU has the atlas its CPU copy goes: a new glyph reaches the GPU as its own rectangle,
// and a new store or a read gets the atlas baked again from the list of glyphs placed in it.
// The atlas starts at half its largest height and doubles when full; only a full atlas at its
// largest starts afresh. Either moves glyphs, so texts are laid out again (layoutChanges()).
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/texture.h"

namespace eng {

class Font {
 public:
  static constexpr const char* kDefaultPath = "fonts/Comfortaa-Bold.ttf";
  static constexpr int kAtlasWidth = 2048;
  static constexpr int kAtlasStartHeight = 512;
  static constexpr int kAtlasMostHeight = 1024;
  static constexpr std::array<float, 7> kBakeSizes{16.f, 24.f, 32.f, 48.f, 64.f, 96.f, 128.f};

  // Cached per file under the asset root; nullptr (logged once) when missing or not a font.
  static std::shared_ptr<Font> load(const std::string& path);
  static std::shared_ptr<Font> defaultFont();
  static std::shared_ptr<Font> fromMemory(std::vector<uint8_t> ttf);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float ascent() const { return ascent_; }    // above the baseline, > 0
  float descent() const { return descent_; }  // below the baseline, < 0
  float lineGap() const { return lineGap_; }
  float advance(uint32_t codepoint) const;
  float kerning(uint32_t left, uint32_t right) const;
  bool hasGlyph(uint32_t codepoint) const;

  struct Glyph {
    glm::vec2 min{0.f};  // quad corners from the pen on the baseline, em units, y up
    glm::vec2 max{0.f};
    glm::vec4 uv{0.f};  // u0, v0 (top), u1, v1 (bottom)
    bool visible = false;
  };
  // The glyph baked at the size that suits `pixelSize` on screen (baked now if new). With a `rim`
  // (em units) it is the glyph grown by that much all round: an outline in one quad.
  const Glyph& glyph(uint32_t codepoint, float pixelSize, float rim = 0.f);
  static int bakeIndexFor(float pixelSize);

  Texture& atlas() { return *atlas_; }
  // Times the atlas filled up and was started afresh.
  int atlasResets() const { return resets_; }
  // Counts, over every font, the times an atlas grew or started afresh: glyphs handed out
  // before then may have moved.
  static uint64_t layoutChanges() { return layoutChanges_; }

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  Glyph bake(uint32_t codepoint, int sizeIndex, int rimQuarters);
  // Where a glyph's coverage sits in the atlas, to bake it again there.
  struct Placed {
    uint32_t codepoint;
    int sizeIndex;
    int rimQuarters;  // the rim in quarters of a baked pixel, 0 for none
    int x, y;
  };
  // The glyph's coverage, grown by its rim, into `out` (its cell without the padding, rows
  // `stride` apart; zeroed).
  void rasterise(const Placed& p, uint8_t* out, int stride) const;
  Bitmap bakeAtlas() const;
  void growAtlas();
  void restartAtlas();

  std::unique_ptr<Impl> impl_;
  float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
  std::shared_ptr<Texture> atlas_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<Placed> placed_;
  mutable std::vector<float> asciiAdvance_;
  mutable std::vector<float> asciiKerning_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int resets_ = 0;
  int atlasHeight_ = kAtlasStartHeight;
  static inline uint64_t layoutChanges_ = 0;
};

}  // namespace eng
