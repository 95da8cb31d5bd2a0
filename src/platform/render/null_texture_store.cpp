/*
 * Hands out rising texture ids and keeps a size for each, leaving the pixels unread; both kinds of
 * texture share one id sequence.
 */
#include "platform/render/null_texture_store.h"

namespace eng {

TextureId NullTextureStore::createRgba(int width, int height, const uint8_t*) {
  const TextureId id = nextId_++;
  sizes_[id] = {width, height};
  return id;
}

TextureId NullTextureStore::createAlpha(int width, int height, const uint8_t* pixels) {
  return createRgba(width, height, pixels);
}

void NullTextureStore::updateAlpha(TextureId id, int width, int height, const uint8_t*) {
  // An unknown or destroyed id is ignored, so an update cannot bring its entry back.
  if (auto it = sizes_.find(id); it != sizes_.end()) it->second = {width, height};
}

void NullTextureStore::destroy(TextureId id) { sizes_.erase(id); }

glm::ivec2 NullTextureStore::size(TextureId id) const {
  if (id == kWhiteTexture) return {1, 1};
  auto it = sizes_.find(id);
  return it == sizes_.end() ? glm::ivec2(0) : it->second;
}

}  // namespace eng
