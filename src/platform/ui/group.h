#pragma once
// Opacity and input switches for a whole subtree: alpha multiplies every graphic below (a group
// at alpha 0 is neither drawn nor touched), interactable switches the controls below, and
// blocksRaycasts false lets touches pass through the subtree.
#include <algorithm>

#include "platform/ui/ui_component.h"

namespace eng {

class Group : public UiComponent {
 public:
  Group() : UiComponent(Kind::Group) {}

  float alpha() const { return alpha_; }
  void setAlpha(float a) {
    a = std::clamp(a, 0.f, 1.f);
    if (a != alpha_) changedLook();
    alpha_ = a;
  }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) {
    changed();
    interactable_ = on;
  }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) {
    changed();
    blocksRaycasts_ = on;
  }

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace eng
