#pragma once
// Base of the controls: takes presses from the first touch (through UiSystem), tints its target
// graphic for its state and may shrink a little while pressed. A control is interactable when
// its own flag and every group above it allow it.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/entity.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_component.h"

namespace eng {

class Selectable : public UiComponent {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) {
    changed();
    interactable_ = on;
  }
  // Own flag and the groups above.
  bool isInteractable() const;

  // The graphic tinted for the state; by default the first graphic on this object.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);

  glm::vec4 normalColor() const { return normal_; }
  glm::vec4 pressedColor() const { return pressed_; }
  glm::vec4 disabledColor() const { return disabled_; }
  void setColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled) {
    changed();
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
  }
  // Scale of the control while it is held with the finger over it (1 = none).
  float pressedScale() const { return pressedScale_; }
  void setPressedScale(float s) {
    changed();
    pressedScale_ = s;
  }

  bool isPressed() const { return held_ && inside_; }

  void awake() override { RectNode::of(gameObject()); }

 protected:
  explicit Selectable(float pressedScale) : UiComponent(Kind::Selectable), pressedScale_(pressedScale) {}

  virtual void pointerDown(glm::vec2 /*screen*/) {}
  virtual void pointerDrag(glm::vec2 /*screen*/) {}
  // Released over this control: a click.
  virtual void click() {}

 private:
  friend class UiSystem;
  // Frame pass: the tint for the current state, and the scale the node is drawn at.
  glm::vec4 stateColor(bool interactable) const;

  bool interactable_ = true;
  Ref<Graphic> target_;
  bool targetSet_ = false;
  glm::vec4 normal_{1.f};
  glm::vec4 pressed_{0.78f, 0.78f, 0.78f, 1.f};
  glm::vec4 disabled_{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale_;
  bool held_ = false;
  bool inside_ = false;
};

}  // namespace eng
