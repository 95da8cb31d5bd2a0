#pragma once
// Texture bookkeeping without a GPU: ids and sizes only, so the UI lays out and runs headless.
#include <unordered_map>

#include "platform/render/ui_draw_list.h"

namespace eng {

class NullTextureStore final : public TextureStore {
 public:
  TextureId createRgba(int width, int height, const uint8_t* pixels) override;
  TextureId createAlpha(int width, int height, const uint8_t* pixels) override;
  void updateAlpha(TextureId id, int width, int height, const uint8_t* pixels) override;
  void updateAlphaRegion(TextureId, int, int, int, int, const uint8_t*) override {}
  void destroy(TextureId id) override;
  // {1, 1} for the white texture, {0, 0} for an unknown id.
  glm::ivec2 size(TextureId id) const override;
  bool needsPixels() const override { return false; }
  int count() const { return static_cast<int>(sizes_.size()); }

 private:
  TextureId nextId_ = 1;
  std::unordered_map<TextureId, glm::ivec2> sizes_;
};

}  // namespace eng
