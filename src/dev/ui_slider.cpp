/*
 * Passes each slider change through UpdateValue, which stores it, shows it with two decimals and
 * hands it to the option's callback. Init listens before it sets range and value, so those changes
 * get through too.
 */
#include "dev/ui_slider.h"

#include "dev/number_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace Kelu {

void UISlider::Listen() {
  if (!slider) return;
  // Both awake and Init come here; without the removal each change would be reported twice.
  slider->onValueChanged.removeAll();
  slider->onValueChanged.add([this](float v) { UpdateValue(v); });
}

void UISlider::Init(const std::string& name, float value, float min, float max,
                    std::function<void(float)> onValueChanged) {
  Listen();
  if (txtName) txtName->setText(name);
  minValue = min;
  maxValue = max;
  this->onValueChanged = std::move(onValueChanged);
  if (!slider) return;
  // The range first: it clamps the slider's current value, and the clamped value is reported.
  slider->setRange(min, max);
  slider->setValue(value);
}

void UISlider::UpdateValue(float value) {
  _curvalue = value;
  if (txtNumb) txtNumb->setText(TwoDecimals(value));
  if (onValueChanged) onValueChanged(value);
}

void UISlider::SetValue(float value) {
  if (slider) slider->setValue(value);
}

}  // namespace Kelu
