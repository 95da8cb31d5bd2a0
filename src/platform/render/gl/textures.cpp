/*
 * Hands out ids that are indices into a growing vector of GL textures. Slot 0 is filled with white
 * at construction and the modifying calls refuse it, so name() can fall back on it for any id
 * without a live texture. Destroyed slots stay empty and are not handed out again.
 */
#include "platform/render/gl/textures.h"

namespace eng::gl {

Textures::Textures() {
  const uint8_t white[4] = {255, 255, 255, 255};
  entries_.resize(1);
  glGenTextures(1, &entries_[0].name);
  upload(entries_[0], 1, 1, white);
}

Textures::~Textures() {
  for (auto& e : entries_)
    if (e.name) glDeleteTextures(1, &e.name);
}

void Textures::upload(Entry& e, int width, int height, const uint8_t* pixels) {
  glBindTexture(GL_TEXTURE_2D, e.name);
  // Rows are tightly packed: a 3-texel coverage row is 3 bytes, where the default alignment of 4
  // would read a fourth. The default is restored afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An unchanged size overwrites the texels in place; a new size, or null pixels, respecifies the
  // storage.
  if (e.width == width && e.height == height && pixels) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, e.alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, e.alphaOnly ? GL_R8 : GL_RGBA8, width, height, 0, e.alphaOnly ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  e.width = width;
  e.height = height;
}

TextureId Textures::create(int width, int height, const uint8_t* pixels, bool alphaOnly) {
  Entry e;
  e.alphaOnly = alphaOnly;
  glGenTextures(1, &e.name);
  // GL gets at least a 1x1 texture without pixels for an empty size, while the entry records the
  // size asked for, so a later update with a real size reallocates.
  upload(e, width > 0 ? width : 1, height > 0 ? height : 1, width > 0 && height > 0 ? pixels : nullptr);
  e.width = width;
  e.height = height;
  entries_.push_back(e);
  return static_cast<TextureId>(entries_.size() - 1);
}

void Textures::update(TextureId id, int width, int height, const uint8_t* pixels) {
  if (id == kWhiteTexture || id >= entries_.size() || !entries_[id].name || width <= 0 || height <= 0) return;
  upload(entries_[id], width, height, pixels);
}

void Textures::updateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* texels) {
  if (id == kWhiteTexture || id >= entries_.size() || !entries_[id].name || width <= 0 || height <= 0) return;
  const Entry& e = entries_[id];
  // A rectangle reaching outside is dropped whole, not clipped: x 6 with width 3 does not fit a
  // texture 8 wide.
  if (x < 0 || y < 0 || x + width > e.width || y + height > e.height) return;
  glBindTexture(GL_TEXTURE_2D, e.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, e.alphaOnly ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void Textures::destroy(TextureId id) {
  if (id == kWhiteTexture || id >= entries_.size() || !entries_[id].name) return;
  glDeleteTextures(1, &entries_[id].name);
  // The zero name marks the slot dead, so later calls with this id are ignored or get the white
  // texture.
  entries_[id] = {};
}

glm::ivec2 Textures::size(TextureId id) const {
  if (id >= entries_.size() || !entries_[id].name) return {0, 0};
  return {entries_[id].width, entries_[id].height};
}

GLuint Textures::name(TextureId id) const {
  if (id >= entries_.size() || !entries_[id].name) return entries_[0].name;
  return entries_[id].name;
}

}  // namespace eng::gl
