#pragma once
// A sprite: a rectangle of a texture with its pixel size and an optional nine-slice border.
// Sprites come from PNG files under the asset root (loaded once per file) or from pixels the
// game draws itself (see raster.h, painter.h and sprite_factory.h), registered by path in the
// runtime's resources.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <glm/ext/vector_int4.hpp>
#include <memory>
#include <string>

#include "platform/ui/raster.h"
#include "platform/ui/texture.h"

namespace eng {

class Sprite {
 public:
  // pixelRect: x, y (from the texture's top-left), width, height.
  Sprite(std::shared_ptr<Texture> texture, glm::ivec4 pixelRect, glm::vec4 border = glm::vec4(0.f));

  // A sprite over a new texture made from the bitmap (transparent edges bled first).
  static std::shared_ptr<Sprite> fromBitmap(Bitmap bitmap, glm::vec4 border = glm::vec4(0.f));
  // A sprite of `width` x `height` pixels whose picture `paint` paints (edges bled) off the main
  // thread where there are threads; the first draw or read of its pixels waits for it.
  static std::shared_ptr<Sprite> paintedAhead(int width, int height, std::function<Bitmap()> paint,
                                              glm::vec4 border = glm::vec4(0.f));
  // A sprite painted now, on this thread (edges bled); `paint` paints it again whenever its
  // pixels are needed after the GPU got them, so they are not kept on the CPU side.
  static std::shared_ptr<Sprite> painted(std::function<Bitmap()> paint, glm::vec4 border = glm::vec4(0.f));
  // The sprite registered under `path` in the runtime's resources, else the PNG file `path`
  // relative to the asset root, with or without ".png". Files are cached per file; nullptr when
  // the file is missing or not an image (logged once per path).
  static std::shared_ptr<Sprite> load(const std::string& path);
  // The sprite registered under `path`; the first request makes it with `make` and registers it
  // there, so a drawn picture is made once per run.
  static std::shared_ptr<Sprite> cached(const std::string& path, const std::function<std::shared_ptr<Sprite>()>& make);
  // Drops cached sprites that nothing else holds.
  static void unloadUnused();

  int width() const { return rect_.z; }
  int height() const { return rect_.w; }
  glm::vec2 size() const { return {static_cast<float>(rect_.z), static_cast<float>(rect_.w)}; }
  // u0, v0 (top edge), u1, v1 (bottom edge), v = 0 at the texture's top row.
  glm::vec4 uv() const { return uv_; }
  // Nine-slice insets in pixels: left, bottom, right, top.
  glm::vec4 border() const { return border_; }
  bool hasBorder() const { return border_ != glm::vec4(0.f); }
  Texture& texture() const { return *texture_; }
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  // False while a painter is still painting the picture: drawing it now would wait.
  bool ready() const { return texture_->ready(); }

 private:
  std::shared_ptr<Texture> texture_;
  glm::ivec4 rect_;
  glm::vec4 uv_;
  glm::vec4 border_;
};

// Decodes PNG bytes to RGBA8; false when they are not an image.
bool decodePng(const uint8_t* data, std::size_t size, Bitmap& out);

}  // namespace eng
