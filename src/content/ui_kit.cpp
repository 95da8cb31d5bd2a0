/*
 * Passes node, canvas and picture requests on to the engine's UI builders and adds the game's own
 * choices on top: a text shadow scaled to the font, and buttons put together from a picture, a
 * click handler and a label. The generated pictures go through one cache, so screens asking for
 * the same picture share it. MakeButton is built from the other helpers: it calls MakeImage for
 * the back, then hangs MakeText's label under that picture's object.
 */
#include "content/ui_kit.h"

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_image.h"

namespace Kelu::ui {
namespace {
// The path is the cache key, so each generated picture needs a path of its own.
std::shared_ptr<eng::Sprite> Cached(const std::string& path,
                                    const std::function<std::shared_ptr<eng::Sprite>()>& make) {
  return eng::Sprite::cached(path, make);
}
}  // namespace

// The 40-pixel corners leave 128 - 2 * 40 = 48 pixels in the middle to stretch when the panel is
// drawn sliced.
std::shared_ptr<eng::Sprite> RoundedPanel() {
  return Cached("Generated/rounded-panel", [] { return eng::sprite_factory::roundedRect(128, 128, 40.f, kWhite); });
}
std::shared_ptr<eng::Sprite> Disc() {
  return Cached("Generated/disc", [] { return eng::sprite_factory::circle(128, kWhite); });
}
std::shared_ptr<eng::Sprite> White() {
  return Cached("Generated/white", [] { return eng::sprite_factory::solid(4, 4, kWhite); });
}

eng::Canvas* MakeCanvas(eng::Object* parent, const std::string& name, int sortOrder) {
  return eng::ui_builders::canvas(parent, name, sortOrder);
}

eng::Object* MakeFullNode(eng::Object* parent, const std::string& name) {
  return eng::ui_builders::fullNode(parent, name);
}

eng::Object* MakeNode(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
  return eng::ui_builders::node(parent, name, anchor, position, size);
}

eng::Text* MakeText(eng::Object* parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, eng::TextAlign align,
                    bool shadow) {
  eng::Text* label = eng::ui_builders::label(parent, name, text, fontSize, color, anchor, position, size, align);
  // The shadow drops straight down by 6% of the font size: at size 50 the offset is {0, -3}.
  if (shadow) label->setShadow({0.f, -fontSize * 0.06f}, kShadow);
  return label;
}

eng::UiImage* MakeImage(eng::Object* parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                        glm::vec4 color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return eng::ui_builders::image(parent, name, std::move(sprite), color, anchor, position, size);
}

eng::Button* MakeButton(eng::Object* parent, const std::string& name, const std::string& label, glm::vec4 color,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
  eng::UiImage* back = MakeImage(parent, name, RoundedPanel(), color, anchor, position, size);
  // Slicing keeps the rounded corners in shape when the button is not square.
  back->setType(eng::ImageType::Sliced);
  auto* button = back->gameObject().addComponent<eng::Button>();
  // An empty function would throw when called, so a button without an action gets no listener.
  if (onClick) button->onClick.add(std::move(onClick));
  // The label fills the button and its font follows the height: a button 100 high gets size 42.
  if (!label.empty()) MakeText(&back->gameObject(), "Label", label, size.y * 0.42f, kWhite, kCenter, {0.f, 0.f}, size);
  return button;
}

}  // namespace Kelu::ui
