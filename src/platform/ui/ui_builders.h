#pragma once
// Small builders of user-interface nodes, laid out in the canvas's reference space: a canvas, an
// empty node at an anchor or spanning its parent, a label and a picture. A game styles them.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/text.h"

namespace eng {

class Canvas;
class Object;
class Sprite;
class UiImage;

namespace ui_builders {

// A canvas spanning the screen, drawn in `sortOrder` among the others.
Canvas* canvas(Object* parent, const std::string& name, int sortOrder);
// An empty node spanning its parent, for grouping.
Object* fullNode(Object* parent, const std::string& name);
// A node of `size` whose pivot sits `position` away from the `anchor` point of its parent.
Object* node(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A text in such a node, centred vertically.
Text* label(Object* parent, const std::string& name, const std::string& text, float fontSize, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAlign align = TextAlign::Center);
UiImage* image(Object* parent, const std::string& name, std::shared_ptr<Sprite> sprite, glm::vec4 color,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

}  // namespace ui_builders
}  // namespace eng
