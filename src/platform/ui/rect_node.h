#pragma once
// The rectangle of a user-interface node, laid out inside its parent's rectangle:
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent rectangle
//   pivot                the point of this rectangle (fractions of its size) that is placed and
//                        about which it scales and rotates
//   anchoredPosition     the pivot's offset from the anchor reference point (the anchor box point
//                        at the pivot's fractions)
//   sizeDelta            size added to the anchor box: the size itself when both anchors match
// Scale and rotation come from the object's Transform. The object's local position is kept equal
// to the laid-out pivot position; moving the Transform moves the anchored position with it.
// Units are canvas units (the canvas reference resolution); screen values are pixels, origin
// bottom-left.
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class Object;

class RectNode : public UiComponent {
 public:
  RectNode() : UiComponent(Kind::Rect) {}

  // The object's rectangle, added if it has none yet.
  static RectNode& of(Object& object);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;

  void setAnchorMin(glm::vec2 a);
  void setAnchorMax(glm::vec2 a);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 p);
  void setSizeDelta(glm::vec2 s) {
    if (s != sizeDelta_) changed();
    sizeDelta_ = s;
  }
  void setAnchoredPosition(glm::vec2 p);

  // Shorthands: a fixed-size box at one anchor point, and a box filling the parent with insets.
  void place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
  void stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);

  // Laid out now from the current parent chain (no frame needed).
  UiRect rect() const;  // in local units, relative to the pivot
  glm::vec2 size() const { return rect().size; }
  glm::mat4 localToScreen() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> worldCorners() const;
  // Bounding box of the corners in screen pixels.
  UiRect screenRect() const;
  glm::vec2 screenToLocal(glm::vec2 screen) const;

  struct Layout {
    UiRect rect;              // local, relative to the pivot
    glm::vec2 localPosition;  // pivot in the parent's local space
  };
  // Lays this node out inside a parent rectangle given in the parent's local space.
  Layout layoutIn(const UiRect& parentRect) const;
  // Frame pass: keeps the Transform at the laid-out position.
  void applyLocalPosition(glm::vec2 localPosition);

 private:
  void syncFromTransform() const;
  void applyNow();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.f};
  mutable glm::vec2 anchoredPosition_{0.f};
  // The local position this node last wrote; a different one was set by someone else.
  mutable glm::vec2 written_{0.f};
};

// Where an object of a user-interface tree lies: its rectangle in local units and the matrix
// from its local space to screen pixels. Objects without a RectNode span their parent's rectangle.
struct UiSpace {
  UiRect rect;
  glm::mat4 toScreen{1.f};
};
UiSpace uiSpaceOf(const Object& object);

// Local translation, rotation and scale of an object whose pivot sits at `localPosition`.
glm::mat4 uiLocalMatrix(const Object& object, glm::vec2 localPosition, float extraScale = 1.f);

}  // namespace eng
