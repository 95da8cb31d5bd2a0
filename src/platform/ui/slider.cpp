/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle nodes.
 * Setters and drags all end in set(), which constrains the value, moves the nodes and then tells
 * listeners. A drag first becomes a fraction of the slider's length.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::constrain(float v) const {
  // The bounds may be given in either order, but std::clamp requires low <= high.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  const float next = constrain(v);
  if (next == value_) return;
  value_ = next;
  // Comes before the event, so listeners find the nodes already in place.
  updateVisuals();
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  set(value_, true);
  // set() returns early when the value survives the new range, yet its fraction has changed: 5 is
  // 0.5 of 0..10 but 0.25 of 0..20.
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A descending one works: 2.5 in 10..0 gives -7.5 / -10 =
  // 0.75.
  if (max_ == min_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  updateVisuals();
}

void Slider::setFillRect(RectNode* r) {
  fill_ = r;
  updateVisuals();
}

void Slider::setHandleRect(RectNode* r) {
  handle_ = r;
  updateVisuals();
}

void Slider::dragTo(glm::vec2 screen) {
  RectNode& node = RectNode::of(gameObject());
  const UiRect r = node.rect();
  const glm::vec2 local = node.screenToLocal(screen);
  const int axis = vertical() ? 1 : 0;
  if (r.size[axis] <= 0.f) return;
  // Both terms are relative to the pivot: with width 200 and a centred pivot min is -100, so local
  // 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = (local[axis] - r.min[axis]) / r.size[axis];
  if (reversed()) t = 1.f - t;
  setNormalizedValue(t);
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  if (RectNode* fill = fill_.get()) {
    glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the sliding axis is changed; the cross-axis anchors stay as set. At t = 0.25 a reversed
    // fill spans 0.75 to 1 and the handle sits at 0.75.
    if (reversed()) {
      lo[axis] = 1.f - t;
      hi[axis] = 1.f;
    } else {
      lo[axis] = 0.f;
      hi[axis] = t;
    }
    fill->setAnchors(lo, hi);
  }
  if (RectNode* handle = handle_.get()) {
    glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed() ? 1.f - t : t;
    handle->setAnchors(lo, hi);
  }
}

}  // namespace eng
