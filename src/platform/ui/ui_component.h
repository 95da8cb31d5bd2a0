#pragma once
// Common base of the user-interface components, so that the frame pass can sort an object's
// components with one cast each.
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace eng {

class UiComponent : public Component {
 public:
  enum class Kind { Rect, Canvas, Graphic, Group, Selectable };
  Kind uiKind() const { return kind_; }
  // Something this component draws or how it reacts may have changed: the draw list is rebuilt.
  static void changed() { Object::noteWatchedChange(); }
  // Only how this object's subtree looks changed (a colour, an opacity): the UI may redo that
  // subtree's vertices alone.
  void changedLook() const {
    if (const Object* o = gameObjectOrNull())
      o->noteMove();
    else
      changed();
  }

 protected:
  explicit UiComponent(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace eng
