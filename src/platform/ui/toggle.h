#pragma once
// An on/off control: a click flips it. Its graphic (a check mark) is shown only while on.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Toggle : public Selectable {
 public:
  Toggle() : Selectable(1.f) {}

  bool isOn() const { return on_; }
  // Tells onValueChanged when the state changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  UiEvent<bool> onValueChanged;

 protected:
  void click() override { setIsOn(!on_); }

 private:
  void showGraphic();
  bool on_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace eng
