#pragma once
// Pixels kept on the CPU side and handed to the renderer's texture store when first drawn.
// The pixels stay, so a new store (a lost GL context, a new renderer) gets them again; a texture
// that goes away frees its id in the store that made it, if that store is still in use.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/ui_draw_list.h"

namespace eng {

enum class TextureFormat { Rgba8, Alpha8 };

// The store currently in use; UiSystem replaces it when the store changes.
struct TextureLink {
  TextureStore* store = nullptr;
};

class Texture {
 public:
  Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Edit, then markDirty(): the store gets the new pixels at the next draw.
  std::vector<uint8_t>& editPixels() { return pixels_; }
  void markDirty() { dirty_ = true; }

  // The id in the linked store, created or refreshed as needed; kWhiteTexture without a store.
  TextureId idFor(const std::shared_ptr<TextureLink>& link);

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  TextureId id_ = kWhiteTexture;
  std::weak_ptr<TextureLink> link_;
  bool dirty_ = false;
};

}  // namespace eng
