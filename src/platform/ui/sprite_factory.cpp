#include "platform/ui/sprite_factory.h"

#include <algorithm>
#include <cmath>

namespace eng::sprite_factory {

std::shared_ptr<Sprite> solid(int width, int height, glm::vec4 color) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.setPixel(x, y, color);
  return Sprite::fromBitmap(std::move(b));
}

std::shared_ptr<Sprite> roundedRect(int width, int height, float radius, glm::vec4 fill, float borderWidth,
                                    glm::vec4 borderColor) {
  Bitmap b(width, height);
  const glm::vec2 lo{0.f, 0.f}, hi{static_cast<float>(width), static_cast<float>(height)};
  raster::fillRoundedRect(b, lo, hi, radius, fill);
  if (borderWidth > 0.f) raster::strokeRoundedRect(b, lo, hi, radius, borderWidth, borderColor);
  // The corners (and the outline) stay whole when the middle stretches.
  const float inset = std::min(std::ceil(std::max(radius, borderWidth)) + 1.f,
                               std::floor(static_cast<float>(std::min(width, height)) * 0.5f));
  return Sprite::fromBitmap(std::move(b), glm::vec4(inset));
}

std::shared_ptr<Sprite> circle(int diameter, glm::vec4 color) {
  Bitmap b(diameter, diameter);
  const float r = static_cast<float>(diameter) * 0.5f;
  raster::fillCircle(b, {r, r}, r, color);
  return Sprite::fromBitmap(std::move(b));
}

std::shared_ptr<Sprite> ring(int diameter, float thickness, glm::vec4 color) {
  Bitmap b(diameter, diameter);
  const float r = static_cast<float>(diameter) * 0.5f;
  raster::fillRing(b, {r, r}, r, thickness, color);
  return Sprite::fromBitmap(std::move(b));
}

std::shared_ptr<Sprite> glow(int diameter, glm::vec4 color, float falloff) {
  Bitmap b(diameter, diameter);
  const float r = static_cast<float>(diameter) * 0.5f;
  raster::radialGlow(b, {r, r}, r, color, falloff);
  return Sprite::fromBitmap(std::move(b));
}

}  // namespace eng::sprite_factory
