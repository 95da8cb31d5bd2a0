#pragma once
// A control that reports a click: a press and a release over the same button.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Button : public Selectable {
 public:
  Button() : Selectable(0.95f) {}
  UiEvent<> onClick;

 protected:
  void click() override { onClick.invoke(); }
};

}  // namespace eng
