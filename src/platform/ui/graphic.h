#pragma once
// Something drawn in a node's rectangle: an image or a text. Colour is straight RGBA; a raycast
// target takes touches (and hides what lies under it from them).
#include <glm/vec4.hpp>

#include "platform/ui/rect_node.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_mesh.h"

namespace eng {

class Graphic : public UiComponent {
 public:
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 c) {
    if (c != color_) changedLook();
    color_ = c;
  }
  float alpha() const { return color_.a; }
  void setAlpha(float a) {
    if (a != color_.a) changedLook();
    color_.a = a;
  }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) {
    changed();
    raycastTarget_ = on;
  }

  RectNode& rectNode() { return RectNode::of(gameObject()); }

  // Emits this graphic's triangles for a node rectangle in local units.
  virtual void populate(UiMesh& mesh, const UiRect& rect) = 0;

  // Multiplied into the colour while drawing; a control sets it on its target graphic.
  glm::vec4 stateTint() const { return stateTint_; }
  void setStateTint(glm::vec4 t) {
    if (t != stateTint_) changed();
    stateTint_ = t;
  }

  void awake() override { RectNode::of(gameObject()); }

 protected:
  explicit Graphic(bool raycastTarget) : UiComponent(Kind::Graphic), raycastTarget_(raycastTarget) {}

 private:
  glm::vec4 color_{1.f};
  glm::vec4 stateTint_{1.f};
  bool raycastTarget_;
};

}  // namespace eng
