/*
 * Creates an Object under the given parent, lays out its RectNode and adds a component where one
 * is wanted. label() and image() both place themselves through node(), then set up the component
 * and return it, so a change to placing in node() reaches them too.
 */
#include "platform/ui/ui_builders.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"

namespace eng::ui_builders {

Canvas* canvas(Object* parent, const std::string& name, int sortOrder) {
  Object* o = Object::create(name, parent);
  auto* made = o->addComponent<Canvas>();
  made->setSortOrder(sortOrder);
  RectNode::of(*o).stretch();
  return made;
}

Object* fullNode(Object* parent, const std::string& name) {
  Object* o = Object::create(name, parent);
  RectNode::of(*o).stretch();
  return o;
}

Object* node(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Object* o = Object::create(name, parent);
  RectNode::of(*o).place(anchor, position, size);
  return o;
}

Text* label(Object* parent, const std::string& name, const std::string& text, float fontSize, glm::vec4 color,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAlign align) {
  auto* made = node(parent, name, anchor, position, size)->addComponent<Text>();
  made->setText(text);
  made->setFontSize(fontSize);
  made->setColor(color);
  made->setAlignment(align, TextVAlign::Middle);
  return made;
}

// A null sprite is allowed: UiImage then fills the rectangle with the plain colour. The sprite is
// shared, so several images can show the same one without copying its texture.
UiImage* image(Object* parent, const std::string& name, std::shared_ptr<Sprite> sprite, glm::vec4 color,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto* made = node(parent, name, anchor, position, size)->addComponent<UiImage>();
  made->setSprite(std::move(sprite));
  made->setColor(color);
  return made;
}

}  // namespace eng::ui_builders
