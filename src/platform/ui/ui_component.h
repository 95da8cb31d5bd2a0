#pragma once
// Common base of the user-interface components, so that the frame pass can sort an object's
// components with one cast each.
#include "platform/scene/component.h"

namespace eng {

class UiComponent : public Component {
 public:
  enum class Kind { Rect, Canvas, Graphic, Group, Selectable };
  Kind uiKind() const { return kind_; }

 protected:
  explicit UiComponent(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace eng
