#include "screens/settings/settings_ui.h"

#include "platform/scene/object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/selectable.h"

namespace Kelu {

void SettingsUI::onDestroy() {
  move.kill();
  settle.kill();
}

void SettingsUI::Close() { Slide(0.f, false); }

void SettingsUI::Open() {
  if (slider) Slide(-slider->sizeDelta().y, true);
}

void SettingsUI::Toggle() {
  const bool wasOpen = value;
  value = !value;
  if (wasOpen)
    Close();
  else
    Open();
}

void SettingsUI::Slide(float y, bool interactable) {
  // A new slide replaces one under way, so a quick second press cannot leave the controls in
  // the state of the earlier one.
  move.kill();
  settle.kill();
  if (eng::RectNode* panel = slider.get())
    move = eng::Tweens::anchorMove(*panel, {panel->anchoredPosition().x, y}, transitionTime);
  eng::Ref<SettingsUI> self(this);
  settle = eng::Tweens::delayedCall(
      transitionTime,
      [self, interactable] {
        SettingsUI* drawer = self.get();
        if (!drawer) return;
        for (const auto& item : drawer->items)
          if (item)
            if (auto* control = item->gameObject().getComponent<eng::Selectable>())
              control->setInteractable(interactable);
      },
      true);
}

}  // namespace Kelu
