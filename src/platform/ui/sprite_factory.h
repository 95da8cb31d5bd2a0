#pragma once
// Ready-made sprites for the game's own art. Sizes are in pixels; shapes are anti-aliased.
// Rounded rectangles carry a nine-slice border, so one small sprite serves panels of any size
// when drawn as a sliced image.
#include <glm/vec4.hpp>
#include <memory>

#include "platform/ui/sprite.h"

namespace eng::sprite_factory {

// A white pixel block, tinted by the image colour.
std::shared_ptr<Sprite> solid(int width = 4, int height = 4, glm::vec4 color = glm::vec4(1.f));
// Filled with `fill`, with an optional inner outline of `borderWidth` pixels.
std::shared_ptr<Sprite> roundedRect(int width, int height, float radius, glm::vec4 fill, float borderWidth = 0.f,
                                    glm::vec4 borderColor = glm::vec4(0.f));
std::shared_ptr<Sprite> circle(int diameter, glm::vec4 color = glm::vec4(1.f));
std::shared_ptr<Sprite> ring(int diameter, float thickness, glm::vec4 color = glm::vec4(1.f));
// A soft round glow, opaque in the centre and fading out to the rim.
std::shared_ptr<Sprite> glow(int diameter, glm::vec4 color = glm::vec4(1.f), float falloff = 2.f);

}  // namespace eng::sprite_factory
