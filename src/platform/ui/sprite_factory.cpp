/*
 * Draws simple shapes into bitmaps and wraps them as sprites. solid() fills its pixels at once,
 * while the other shapes hand a paint function to Sprite::paintedAhead(). Those functions capture
 * their arguments by value, since they can run after the factory call has returned and run again
 * for a repaint.
 */
#include "platform/ui/sprite_factory.h"

#include <algorithm>
#include <cmath>

// Painted beside the game (see Sprite::paintedAhead); solid blocks are too small to bother.
namespace eng::sprite_factory {

std::shared_ptr<Sprite> solid(int width, int height, glm::vec4 color) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.setPixel(x, y, color);
  return Sprite::fromBitmap(std::move(b));
}

// The slice inset is the larger of radius and outline, rounded up, plus one pixel, but at most
// half the shorter side so opposite insets cannot overlap. Radius 12 with outline 2 gives 13 at
// 64x64, but 10 at 20x20.
std::shared_ptr<Sprite> roundedRect(int width, int height, float radius, glm::vec4 fill, float borderWidth,
                                    glm::vec4 borderColor) {
  // The corners (and the outline) stay whole when the middle stretches.
  const float inset = std::min(std::ceil(std::max(radius, borderWidth)) + 1.f,
                               std::floor(static_cast<float>(std::min(width, height)) * 0.5f));
  return Sprite::paintedAhead(
      width, height,
      [=] {
        Bitmap b(width, height);
        const glm::vec2 lo{0.f, 0.f}, hi{static_cast<float>(width), static_cast<float>(height)};
        raster::fillRoundedRect(b, lo, hi, radius, fill);
        // Drawn after the fill so that the outline lies on top of it.
        if (borderWidth > 0.f) raster::strokeRoundedRect(b, lo, hi, radius, borderWidth, borderColor);
        return b;
      },
      glm::vec4(inset));
}

std::shared_ptr<Sprite> circle(int diameter, glm::vec4 color) {
  return Sprite::paintedAhead(diameter, diameter, [=] {
    Bitmap b(diameter, diameter);
    // Half the diameter serves as both centre and radius, so the circle touches all four edges; an
    // odd size such as 5 centres on 2.5.
    const float r = static_cast<float>(diameter) * 0.5f;
    raster::fillCircle(b, {r, r}, r, color);
    return b;
  });
}

std::shared_ptr<Sprite> ring(int diameter, float thickness, glm::vec4 color) {
  return Sprite::paintedAhead(diameter, diameter, [=] {
    Bitmap b(diameter, diameter);
    const float r = static_cast<float>(diameter) * 0.5f;
    raster::fillRing(b, {r, r}, r, thickness, color);
    return b;
  });
}

std::shared_ptr<Sprite> glow(int diameter, glm::vec4 color, float falloff) {
  return Sprite::paintedAhead(diameter, diameter, [=] {
    Bitmap b(diameter, diameter);
    const float r = static_cast<float>(diameter) * 0.5f;
    raster::radialGlow(b, {r, r}, r, color, falloff);
    return b;
  });
}

}  // namespace eng::sprite_factory
