#include "platform/ui/texture.h"

namespace eng {

Texture::Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

Texture::~Texture() {
  if (auto link = link_.lock(); link && link->store && id_ != kWhiteTexture) link->store->destroy(id_);
}

TextureId Texture::idFor(const std::shared_ptr<TextureLink>& link) {
  if (!link || !link->store) return kWhiteTexture;
  if (link_.lock() == link && id_ != kWhiteTexture) {
    if (!dirty_) return id_;
    if (format_ == TextureFormat::Alpha8) {
      link->store->updateAlpha(id_, width_, height_, pixels_.data());
      dirty_ = false;
      return id_;
    }
    // The store can only refresh alpha textures; colour ones are made anew.
    link->store->destroy(id_);
  }
  id_ = format_ == TextureFormat::Alpha8 ? link->store->createAlpha(width_, height_, pixels_.data())
                                         : link->store->createRgba(width_, height_, pixels_.data());
  link_ = link;
  dirty_ = false;
  return id_;
}

}  // namespace eng
