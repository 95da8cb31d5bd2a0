#pragma once
// A drawer that slides a row of controls into view and out again. Its controls respond only
// while the drawer stands fully open: they are switched on when the opening slide has ended and
// off when the closing one has. Driven only by a control bound to Toggle.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "platform/tween/tween.h"

namespace eng {
class RectNode;
}

namespace Kelu {

class SettingsUI : public eng::Component {
 public:
  // Editor references, set by the scene builder.
  std::vector<eng::Ref<eng::RectNode>> items;  // each carries a selectable control
  eng::Ref<eng::RectNode> slider;              // the panel that slides
  float transitionTime = 0.4f;                 // seconds
  bool value = false;                          // the drawer is open

  void onEnable() override { Close(); }
  void onDestroy() override;

  void Open();
  void Close();
  void Toggle();

 private:
  void Slide(float y, bool interactable);

  eng::Tween move;
  eng::Tween settle;
};

}  // namespace Kelu
