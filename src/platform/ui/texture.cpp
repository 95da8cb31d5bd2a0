/*
 * Uploads a texture's pixels on demand and drops the CPU copy when it can be made again. The
 * pixels are in one of three states: held in pixels_, still with painting_, or let go and left to
 * source_. settle() turns the last two into the first, and code that touches the texels goes
 * through it. idFor() runs at draw time: it sends queued rectangles or the whole picture to the
 * store, then lets the pixels go if a source exists.
 */
#include "platform/ui/texture.h"

#include "platform/base/log.h"
#include "platform/ui/paint_job.h"

namespace eng {

Texture::Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

Texture::Texture(int width, int height, std::shared_ptr<PaintJob> painting, Source source)
    : width_(width),
      height_(height),
      format_(TextureFormat::Rgba8),
      painting_(std::move(painting)),
      source_(std::move(source)) {}

void Texture::settle() const {
  if (painting_) {
    Bitmap painted = painting_->take();
    painting_.reset();
    adopt(std::move(painted));
  } else if (letGo_) {
    letGo_ = false;
    adopt(source_());
    // The source made the unsent rectangles too; the store gets all of it at the next draw.
    if (!unsent_.empty()) dirty_ = true;
    unsent_.clear();
  }
}

bool Texture::ready() const { return !painting_ || painting_->ready(); }

void Texture::writeRegion(int x, int y, int width, int height, const uint8_t* texels) {
  if (format_ != TextureFormat::Alpha8 || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ ||
      y + height > height_)
    return;
  const auto w = static_cast<std::size_t>(width);
  // The rectangle is copied into the queue because the caller's buffer may be gone by the next
  // draw. Queuing also spares running the source for a small write.
  if (letGo_ && !painting_) {
    unsent_.push_back(
        Region{x, y, width, height, std::vector<uint8_t>(texels, texels + w * static_cast<std::size_t>(height))});
    return;
  }
  settle();
  // One byte per texel, rows packed: in a texture 8 wide, (2, 3) starts at byte 3 * 8 + 2 = 26.
  uint8_t* to =
      pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  for (int row = 0; row < height; ++row, to += width_, texels += w) std::copy_n(texels, w, to);
  dirty_ = true;
}

void Texture::resize(int width, int height) {
  if (!source_ || painting_ || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint8_t>().swap(pixels_);
  unsent_.clear();
  letGo_ = true;
  dirty_ = true;
}

void Texture::adopt(Bitmap made) const {
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * bytesPerTexel();
  if (made.rgba.size() == size) {
    pixels_ = std::move(made.rgba);
    return;
  }
  log::error("Texture: a painting came out " + std::to_string(made.width) + "x" + std::to_string(made.height) +
             ", not " + std::to_string(width_) + "x" + std::to_string(height_));
  // Zeros of the expected size keep later uploads and row copies within the buffer.
  pixels_.assign(size, 0);
}

Texture::~Texture() {
  if (auto link = link_.lock(); link && link->store && id_ != kWhiteTexture) link->store->destroy(id_);
}

TextureId Texture::idFor(const std::shared_ptr<TextureLink>& link) {
  if (!link || !link->store) return kWhiteTexture;
  // An id counts only for the link it was made under, so a replaced link leads to a new upload.
  const bool current = link_.lock() == link && id_ != kWhiteTexture;
  const bool drawing = link->store->needsPixels();
  if (current && !dirty_) {
    for (const Region& r : unsent_) link->store->updateAlphaRegion(id_, r.x, r.y, r.width, r.height, r.texels.data());
    unsent_.clear();
  } else {
    if (drawing) settle();
    if (current && format_ == TextureFormat::Alpha8) {
      link->store->updateAlpha(id_, width_, height_, pixels_.data());
    } else {
      // The store can only refresh alpha textures; colour ones are made anew.
      if (current) link->store->destroy(id_);
      id_ = format_ == TextureFormat::Alpha8 ? link->store->createAlpha(width_, height_, pixels_.data())
                                             : link->store->createRgba(width_, height_, pixels_.data());
      link_ = link;
    }
    dirty_ = false;
    unsent_.clear();
  }
  // The GPU has them now; the source makes them again if they are ever needed.
  if (drawing && source_ && !painting_ && !letGo_) {
    std::vector<uint8_t>().swap(pixels_);
    letGo_ = true;
  }
  return id_;
}

}  // namespace eng
