#pragma once
// A value in [min, max] set by dragging along the slider's rectangle. The value is clamped (and
// rounded with wholeNumbers); onValueChanged is told only when the value really changes. The fill
// node's far anchor and the handle's anchors follow the value.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Slider() : Selectable(1.f) {}

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or rounding re-clamps the value (and tells listeners if that changes it).
  void setMinValue(float v) { setRange(v, max_); }
  void setMaxValue(float v) { setRange(min_, v); }
  void setRange(float min, float max);
  void setWholeNumbers(bool on);
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);
  RectNode* fillRect() const { return fill_.get(); }
  RectNode* handleRect() const { return handle_.get(); }
  void setFillRect(RectNode* r);
  void setHandleRect(RectNode* r);

  UiEvent<float> onValueChanged;

 protected:
  void pointerDown(glm::vec2 screen) override { dragTo(screen); }
  void pointerDrag(glm::vec2 screen) override { dragTo(screen); }

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void dragTo(glm::vec2 screen);
  void updateVisuals();
  bool vertical() const {
    return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  }
  bool reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  }

  float min_ = 0.f;
  float max_ = 1.f;
  float value_ = 0.f;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectNode> fill_;
  Ref<RectNode> handle_;
};

}  // namespace eng
