/*
 * Builds the widgets the developer panels are made of, each from a few images and texts laid over
 * one another. The bottom image's node is the control: it carries the toggle or slider component
 * and takes the touches, while the images on top of it are taken out of raycasts so that they
 * cannot swallow a press. Callers get the component back and hook up their own listeners.
 */
#include "dev/dev_look.h"

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"

namespace Kelu::devui {

eng::UiImage* Panel(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                    glm::vec2 pivot) {
  eng::UiImage* panel = ui::MakeImage(parent, name, ui::RoundedPanel(), kPanel, anchor, position, size);
  panel->setType(eng::ImageType::Sliced);
  // Placed a second time because the call above has no pivot to pass; without this a panel meant
  // to hang from a corner would ignore the caller's pivot.
  panel->rectNode().place(anchor, position, size, pivot);
  return panel;
}

eng::UiImage* Plate(eng::Object* parent, const std::string& name, glm::vec4 color, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  eng::UiImage* plate = ui::MakeImage(parent, name, ui::White(), color, anchor, position, size);
  plate->setRaycastTarget(false);
  return plate;
}

eng::Text* Label(eng::Object* parent, const std::string& name, const std::string& text, float fontSize,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, eng::TextAlign align) {
  // Always over a dark panel or button: plain type reads, and costs the least to lay out.
  return ui::MakeText(parent, name, text, fontSize, ui::kWhite, anchor, position, size, align, false);
}

eng::Button* SmallButton(eng::Object* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, std::function<void()> onClick, glm::vec4 color) {
  return ui::MakeButton(parent, name, label, color, anchor, position, size, std::move(onClick));
}

eng::Toggle* TabToggle(eng::Object* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
  eng::UiImage* back = ui::MakeImage(parent, name, ui::RoundedPanel(), kButton, anchor, position, size);
  back->setType(eng::ImageType::Sliced);
  eng::Object* node = &back->gameObject();
  // Order matters here: the rim covers the whole button and the face, added later, covers all but
  // its edge. A 190 x 80 tab has a 176 x 66 face, so 7 units of rim show on each side.
  eng::UiImage* rim = ui::MakeImage(node, "On", ui::RoundedPanel(), kAccent, ui::kCenter, {0.f, 0.f}, size);
  rim->setType(eng::ImageType::Sliced);
  rim->setRaycastTarget(false);
  eng::UiImage* face =
      ui::MakeImage(node, "Face", ui::RoundedPanel(), kButton, ui::kCenter, {0.f, 0.f}, size - glm::vec2(14.f, 14.f));
  face->setType(eng::ImageType::Sliced);
  face->setRaycastTarget(false);
  Label(node, "Label", label, size.y * 0.4f, ui::kCenter, {0.f, 0.f}, size, eng::TextAlign::Center);
  auto* toggle = node->addComponent<eng::Toggle>();
  // The rim is the toggle's graphic, so only the gold edge follows the on state; the face and the
  // label stay as they are.
  toggle->setTargetGraphic(back);
  toggle->setGraphic(rim);
  toggle->setIsOnWithoutNotify(false);
  return toggle;
}

eng::Slider* Slider(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  // The track's node is the control; its height is the band a finger may grab it in.
  eng::UiImage* track =
      ui::MakeImage(parent, name, ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.001f}, anchor, position, size);
  // The track is painted at alpha 0.001, too faint to see, yet it stays the touch target. The
  // visible groove is only 22 units high, whatever the height of the band.
  eng::Object* node = &track->gameObject();
  eng::UiImage* groove = ui::MakeImage(node, "Groove", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.25f}, ui::kCenter,
                                       {0.f, 0.f}, {size.x, 22.f});
  groove->setType(eng::ImageType::Sliced);
  groove->setRaycastTarget(false);
  eng::UiImage* fill = ui::MakeImage(node, "Fill", ui::RoundedPanel(), kAccent, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  fill->setType(eng::ImageType::Sliced);
  fill->setRaycastTarget(false);
  // The fill starts at the left edge, halfway up, with no width and the groove's height; the
  // slider is given its rectangle below.
  fill->rectNode().setAnchors({0.f, 0.5f}, {0.f, 0.5f});
  fill->rectNode().setSizeDelta({0.f, 22.f});
  eng::UiImage* handle =
      ui::MakeImage(node, "Handle", ui::Disc(), ui::kWhite, ui::kCenter, {0.f, 0.f}, {size.y * 0.8f, size.y * 0.8f});
  handle->setRaycastTarget(false);
  auto* slider = node->addComponent<eng::Slider>();
  slider->setTargetGraphic(handle);
  slider->setFillRect(&fill->rectNode());
  slider->setHandleRect(&handle->rectNode());
  return slider;
}

}  // namespace Kelu::devui
