#include "platform/ui/texture.h"

#include "platform/base/log.h"
#include "platform/ui/paint_job.h"

namespace eng {

Texture::Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

Texture::Texture(int width, int height, std::shared_ptr<PaintJob> painting)
    : width_(width), height_(height), format_(TextureFormat::Rgba8), painting_(std::move(painting)) {}

void Texture::settle() const {
  if (!painting_) return;
  Bitmap painted = painting_->take();
  painting_.reset();
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (painted.rgba.size() == size) {
    pixels_ = std::move(painted.rgba);
    return;
  }
  log::error("Texture: a painting came out " + std::to_string(painted.width) + "x" + std::to_string(painted.height) +
             ", not " + std::to_string(width_) + "x" + std::to_string(height_));
  pixels_.assign(size, 0);
}

Texture::~Texture() {
  if (auto link = link_.lock(); link && link->store && id_ != kWhiteTexture) link->store->destroy(id_);
}

TextureId Texture::idFor(const std::shared_ptr<TextureLink>& link) {
  if (!link || !link->store) return kWhiteTexture;
  if (link->store->needsPixels()) settle();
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
