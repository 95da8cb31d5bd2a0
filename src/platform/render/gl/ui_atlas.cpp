/*
 * Packs small RGBA pictures into shared page textures so that they can be drawn without switching
 * textures. Adding a picture reserves a place, creates the page on first use, uploads the picture
 * with a border and records whether it is one colour or opaque. The returned index leads to the
 * page's texture and the UV transform for drawing. Removal gives the place back to the packer but
 * leaves the page texture allocated, and the lookups then return neutral defaults.
 */
#include "platform/render/gl/ui_atlas.h"

#include <algorithm>
#include <cstring>

namespace eng::gl {

int UiAtlas::pageHeightFor(int screenWidth) {
  constexpr int kReferenceWidth = 1080, kRows = 64;
  // Scales the full page height by screen width over 1080, rounding up. The next step rounds up to
  // a multiple of 64, so 1000 rows become 1024, before clamping; a width of zero or less gives the
  // least height.
  const int rows = (kPageHeight * std::max(screenWidth, 0) + kReferenceWidth - 1) / kReferenceWidth;
  return std::clamp((rows + kRows - 1) / kRows * kRows, kLeastPageHeight, kPageHeight);
}

UiAtlas::UiAtlas(int pageHeight) : packer_(kPageWidth, std::clamp(pageHeight, kLeastPageHeight, kPageHeight)) {}

UiAtlas::~UiAtlas() {
  for (GLuint page : pages_)
    if (page) glDeleteTextures(1, &page);
}

int UiAtlas::add(int width, int height, const uint8_t* rgba) {
  // The -1 returned here or when the packer finds no place is not a live entry, so the other
  // methods accept it harmlessly.
  if (!rgba || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return -1;
  // One extra texel on each side keeps linear filtering at the picture's edge from blending in a
  // neighbour.
  const int fw = width + 2, fh = height + 2;
  const AtlasPacker::Place place = packer_.add(fw, fh);
  if (place.page < 0) return -1;
  const auto page = static_cast<std::size_t>(place.page);
  // The packer chooses the page number, so the list grows to reach it and zero marks pages not yet
  // created.
  if (page >= pages_.size()) pages_.resize(page + 1, 0);
  if (!pages_[page]) {
    glGenTextures(1, &pages_[page]);
    glBindTexture(GL_TEXTURE_2D, pages_[page]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageWidth, packer_.pageHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The picture inside a frame of its own edge texels.
  framed_.resize(static_cast<std::size_t>(fw) * fh * 4);
  for (int y = 0; y < fh; ++y) {
    // Clamping repeats the outer rows: a picture 3 high fills its 5 framed rows from source rows
    // 0, 0, 1, 2, 2.
    const int sy = std::clamp(y - 1, 0, height - 1);
    const uint8_t* src = rgba + static_cast<std::size_t>(sy) * width * 4;
    uint8_t* dst = framed_.data() + static_cast<std::size_t>(y) * fw * 4;
    // Each framed row is the first texel, the whole source row, then the last texel again.
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 4, src, static_cast<std::size_t>(width) * 4);
    std::memcpy(dst + static_cast<std::size_t>(fw - 1) * 4, src + static_cast<std::size_t>(width - 1) * 4, 4);
  }
  glBindTexture(GL_TEXTURE_2D, pages_[page]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, place.rect.x, place.rect.y, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, framed_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  const std::size_t texels = static_cast<std::size_t>(width) * height;
  bool same = true;
  // Every texel is compared with the first and the scan stops at a difference; a 1x1 picture
  // counts as uniform.
  for (std::size_t i = 1; i < texels && same; ++i) same = std::memcmp(rgba, rgba + i * 4, 4) == 0;
  bool opaque = true;
  for (std::size_t i = 0; i < texels && opaque; ++i) opaque = rgba[i * 4 + 3] == 255;
  // This is the first texel's colour even when the picture is not uniform, so uniformColor stands
  // for the whole picture only if uniform() is true.
  const glm::vec4 color = glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.f;
  // Entries are never reused, so a stale id cannot show another picture.
  entries_.push_back(Entry{place, width, height, true, same, opaque, color});
  return static_cast<int>(entries_.size() - 1);
}

void UiAtlas::remove(int entry) {
  if (!live(entry)) return;
  Entry& e = entries_[static_cast<std::size_t>(entry)];
  packer_.remove(e.place);
  // Clearing the flag makes a second remove do nothing, so a place is not returned to the packer
  // twice.
  e.live = false;
}

bool UiAtlas::live(int entry) const {
  return entry >= 0 && static_cast<std::size_t>(entry) < entries_.size() &&
         entries_[static_cast<std::size_t>(entry)].live;
}

glm::ivec2 UiAtlas::size(int entry) const {
  if (!live(entry)) return {0, 0};
  const Entry& e = entries_[static_cast<std::size_t>(entry)];
  return {e.width, e.height};
}

GLuint UiAtlas::texture(int entry) const {
  if (!live(entry)) return 0;
  return pages_[static_cast<std::size_t>(entries_[static_cast<std::size_t>(entry)].place.page)];
}

bool UiAtlas::uniform(int entry) const { return live(entry) && entries_[static_cast<std::size_t>(entry)].uniform; }

bool UiAtlas::opaque(int entry) const { return live(entry) && entries_[static_cast<std::size_t>(entry)].opaque; }

glm::vec4 UiAtlas::uniformColor(int entry) const {
  return live(entry) ? entries_[static_cast<std::size_t>(entry)].color : glm::vec4(1.f);
}

glm::vec4 UiAtlas::uvTransform(int entry) const {
  if (!live(entry)) return {0.f, 0.f, 1.f, 1.f};
  const Entry& e = entries_[static_cast<std::size_t>(entry)];
  const float u = 1.f / static_cast<float>(kPageWidth), v = 1.f / static_cast<float>(packer_.pageHeight());
  // Holds the offset in xy and the extent in zw. The added 1 skips the border: a place at x 10
  // with a picture 20 wide covers texels 11 to 30.
  return {static_cast<float>(e.place.rect.x + 1) * u, static_cast<float>(e.place.rect.y + 1) * v,
          static_cast<float>(e.width) * u, static_cast<float>(e.height) * v};
}

}  // namespace eng::gl
