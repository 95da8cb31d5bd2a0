/*
 * Turns a TrueType file into metrics in em units and glyph quads that point into a
 * one-byte-per-texel atlas. A request goes through glyph(), which looks in the map and otherwise
 * has bake() find room, rasterise the glyph and upload it. Glyphs are packed left to right on
 * shelves; when a shelf no longer fits, the atlas first grows and then starts over. The list of
 * placed glyphs mirrors what the atlas holds, so that the whole of it can be drawn again on
 * demand.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
// Internal linkage, so that another module may embed the same library.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {
namespace {
constexpr int kPad = 1;  // empty texels around each glyph, so filtering never bleeds between glyphs
// Marks a table slot not measured yet. Zero would not do, since it is a common kerning value; NaN
// must be tested with isnan because it never equals itself.
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
// The widest rim is 64 baked texels. At most 256 quarters also keeps the rim's bits in the glyph
// key well below the codepoint's.
constexpr int kMostRimQuarters = 4 * 64;

// Texels a rim of `quarters` quarter-texels adds on each side: its radius and the soft edge.
int rimBorder(int quarters) { return quarters > 0 ? static_cast<int>(std::ceil(quarters / 4.f + 1.f)) : 0; }

std::map<std::string, std::shared_ptr<Font>>& cache() {
  static std::map<std::string, std::shared_ptr<Font>> fonts;
  return fonts;
}
}  // namespace

struct Font::Impl {
  // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged for as long as
  // info is used.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  float emScale = 0.f;  // font units to em
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  ascent_ = static_cast<float>(a) * impl_->emScale;
  descent_ = static_cast<float>(d) * impl_->emScale;
  lineGap_ = static_cast<float>(g) * impl_->emScale;
  atlas_ = std::make_shared<Texture>(kAtlasWidth, atlasHeight_, TextureFormat::Alpha8,
                                     std::vector<uint8_t>(static_cast<std::size_t>(kAtlasWidth) * atlasHeight_, 0));
  // The atlas is the font's own: it never outlives it.
  atlas_->setSource([this] { return bakeAtlas(); });
  asciiAdvance_.assign(128, kUnset);
  asciiKerning_.assign(128 * 128, kUnset);
  glyphs_.reserve(512);
  placed_.reserve(512);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::fromMemory(std::vector<uint8_t> ttf) {
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(ttf);
  // An empty buffer has no header to read, so it is turned away before the library looks at it.
  if (impl->data.empty()) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return nullptr;
  impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.f);
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  const std::filesystem::path file = Runtime::current().resources().resolve(path);
  const std::string key = file.string();
  auto& fonts = cache();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  std::shared_ptr<Font> font;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("Font not found: " + path);
  } else {
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    font = fromMemory(std::move(bytes));
    if (!font) log::error("Not a readable font: " + path);
  }
  // A failed load is stored as null too, so later calls return at once without reading or logging
  // again. A file that appears afterwards is not noticed.
  fonts.emplace(key, font);
  return font;
}

std::shared_ptr<Font> Font::defaultFont() { return load(kDefaultPath); }

float Font::advance(uint32_t cp) const {
  if (cp < 128 && !std::isnan(asciiAdvance_[cp])) return asciiAdvance_[cp];
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  const float a = static_cast<float>(adv) * impl_->emScale;
  if (cp < 128) asciiAdvance_[cp] = a;
  return a;
}

float Font::kerning(uint32_t left, uint32_t right) const {
  const bool ascii = left < 128 && right < 128;
  // One row of 128 per left character: 'A' (65) before 'V' (86) is slot 65 * 128 + 86 = 8406.
  // Other pairs are measured at each call.
  const std::size_t slot = ascii ? left * 128 + right : 0;
  if (ascii && !std::isnan(asciiKerning_[slot])) return asciiKerning_[slot];
  const float k =
      static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
      impl_->emScale;
  if (ascii) asciiKerning_[slot] = k;
  return k;
}

bool Font::hasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

int Font::bakeIndexFor(float pixelSize) {
  // Relies on kBakeSizes rising. 30 pixels picks 32 (index 2); 200 is above them all and gets 128
  // (index 6), which is then magnified.
  for (std::size_t i = 0; i < kBakeSizes.size(); ++i)
    if (kBakeSizes[i] >= pixelSize) return static_cast<int>(i);
  return static_cast<int>(kBakeSizes.size()) - 1;
}

const Font::Glyph& Font::glyph(uint32_t cp, float pixelSize, float rim) {
  const int index = bakeIndexFor(pixelSize);
  int quarters = 0;
  // The rim is rounded to quarter texels so that nearly equal rims share one baked glyph. A rim of
  // 0.05 em at bake size 32 is 6.4 quarters, kept as 6, or 1.5 texels.
  if (rim > 0.f)
    quarters = static_cast<int>(
        std::min(std::lround(rim * kBakeSizes[static_cast<std::size_t>(index)] * 4.f), long{kMostRimQuarters}));
  // Codepoint in the upper 32 bits, rim quarters from bit 8, bake size index in the low 8 bits, so
  // no two combinations share a key.
  const uint64_t key =
      (static_cast<uint64_t>(cp) << 32) | (static_cast<uint64_t>(quarters) << 8) | static_cast<uint64_t>(index);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Baking comes before the insertion because it may rescale or clear the map; the new glyph
  // already has coordinates for the atlas as it stands afterwards. The returned reference lasts
  // until the atlas starts afresh.
  const Glyph g = bake(cp, index, quarters);
  return glyphs_.emplace(key, g).first->second;
}

void Font::rasterise(const Placed& p, uint8_t* out, int stride) const {
  const float scale = impl_->emScale * kBakeSizes[static_cast<std::size_t>(p.sizeIndex)];
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(p.codepoint), scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  const int border = rimBorder(p.rimQuarters);
  if (border == 0) {
    stbtt_MakeCodepointBitmap(&impl_->info, out, w, h, stride, scale, scale, static_cast<int>(p.codepoint));
    return;
  }
  std::vector<uint8_t> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale, static_cast<int>(p.codepoint));
  // Coverage near an edge is about half a texel plus the distance inside it, so growing the glyph
  // by the radius adds the radius, less the offset, to every inked neighbour's coverage; the
  // strongest neighbour wins. Each offset is one pass over the rows, which vectorises well.
  const float radius = static_cast<float>(p.rimQuarters) / 4.f;
  // For a radius of 1.5, the offset (1, 0) has a reach of 0.5 and adds 128, so a coverage of 100
  // becomes 228 and 200 is capped at 255.
  for (int dy = -border; dy <= border; ++dy)
    for (int dx = -border; dx <= border; ++dx) {
      const float reach = radius - std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // From here on the amount added is -255 or less, which would leave nothing of even full
      // coverage.
      if (reach <= -1.f) continue;
      const int add = static_cast<int>(std::lround(reach * 255.f));
      for (int y = 0; y < h; ++y) {
        const uint8_t* from = coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // dx and dy stay within the border, so the shifted copy never leaves the cell that bake()
        // widened by that border on each side.
        uint8_t* to = out + static_cast<std::ptrdiff_t>(y + border + dy) * stride + border + dx;
        for (int x = 0; x < w; ++x) {
          // Empty texels must stay empty; otherwise a positive amount would grow the glyph's whole
          // bounding box instead of its shape.
          const int grown = from[x] ? std::clamp(from[x] + add, 0, 255) : 0;
          to[x] = std::max(to[x], static_cast<uint8_t>(grown));
        }
      }
    }
}

Font::Glyph Font::bake(uint32_t cp, int sizeIndex, int rimQuarters) {
  const float bakeSize = kBakeSizes[static_cast<std::size_t>(sizeIndex)];
  const float scale = impl_->emScale * bakeSize;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return g;  // blank (space)
  const int border = rimBorder(rimQuarters);
  x0 -= border;
  y0 -= border;
  x1 += border;
  y1 += border;
  const int w = x1 - x0, h = y1 - y0;
  const int cellW = w + 2 * kPad, cellH = h + 2 * kPad;
  // Such a cell would not fit even an empty atlas, so it stays invisible, and nothing already
  // placed is disturbed.
  if (cellW > kAtlasWidth || cellH > kAtlasMostHeight) return g;

  if (shelfX_ + cellW > kAtlasWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // Growing is tried first because it keeps the glyphs already baked. If the cell still does not
  // fit, restarting empties the atlas and resets the shelf position, so px and py may only be read
  // after both steps.
  if (shelfY_ + cellH > atlasHeight_ && atlasHeight_ < kAtlasMostHeight) growAtlas();
  if (shelfY_ + cellH > atlasHeight_) restartAtlas();
  const int px = shelfX_ + kPad, py = shelfY_ + kPad;
  const Placed placed{cp, sizeIndex, rimQuarters, px, py};
  std::vector<uint8_t> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  rasterise(placed, coverage.data(), w);
  placed_.push_back(placed);
  atlas_->writeRegion(px, py, w, h, coverage.data());
  shelfX_ += cellW;
  shelfHeight_ = std::max(shelfHeight_, cellH);

  // The quad includes the padding, so the glyph's soft edge is not cut.
  const float inv = 1.f / bakeSize;
  // Bitmap rows run downwards while em units run upwards, so the signs flip and y1 gives the
  // bottom. At bake size 32, a y0 of -24 with padding becomes 25 / 32, about 0.78 em above the
  // baseline.
  g.min = {static_cast<float>(x0 - kPad) * inv, static_cast<float>(-(y1 + kPad)) * inv};
  g.max = {static_cast<float>(x1 + kPad) * inv, static_cast<float>(-(y0 - kPad)) * inv};
  const float aw = static_cast<float>(kAtlasWidth), ah = static_cast<float>(atlasHeight_);
  g.uv = {static_cast<float>(px - kPad) / aw, static_cast<float>(py - kPad) / ah,
          static_cast<float>(px + w + kPad) / aw, static_cast<float>(py + h + kPad) / ah};
  g.visible = true;
  return g;
}

void Font::growAtlas() {
  // Twice as tall: every glyph keeps its texels, its texture coordinates halve in v.
  const int from = atlasHeight_;
  atlasHeight_ = std::min(from * 2, kAtlasMostHeight);
  const float squeeze = static_cast<float>(from) / static_cast<float>(atlasHeight_);
  // Growing from 512 to 1024 rows gives a squeeze of 0.5, so a v of 0.5 becomes 0.25. The width is
  // fixed, so u stays. Copies of a glyph held elsewhere are not corrected, which is why the change
  // is counted below.
  for (auto& [key, g] : glyphs_) {
    g.uv.y *= squeeze;
    g.uv.w *= squeeze;
  }
  atlas_->resize(kAtlasWidth, atlasHeight_);
  ++layoutChanges_;
  Object::noteWatchedChange();
}

void Font::restartAtlas() {
  // Full at its largest: start again. Texts bake what they need when laid out again.
  if (resets_++ == 0) log::warning("Font atlas full; starting it afresh");
  // This ends every reference glyph() has handed out. The list of placed glyphs must go with the
  // map, or a later bakeAtlas() would draw the old glyphs over the new ones.
  glyphs_.clear();
  placed_.clear();
  std::vector<uint8_t>& pixels = atlas_->editPixels();
  std::fill(pixels.begin(), pixels.end(), uint8_t{0});
  atlas_->markDirty();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++layoutChanges_;
  Object::noteWatchedChange();
}

Bitmap Font::bakeAtlas() const {
  Bitmap atlas;
  atlas.width = kAtlasWidth;
  atlas.height = atlasHeight_;
  atlas.rgba.assign(static_cast<std::size_t>(kAtlasWidth) * atlasHeight_, 0);  // one byte a texel
  // Growth leaves x and y alone, so positions recorded in a shorter atlas still hold. They point
  // past the padding, and the row stride is the full atlas width.
  for (const Placed& p : placed_)
    rasterise(p, atlas.rgba.data() + static_cast<std::size_t>(p.y) * kAtlasWidth + p.x, kAtlasWidth);
  return atlas;
}

}  // namespace eng
