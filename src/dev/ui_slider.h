#pragma once
// One row of the tuning panel: the option's name, a slider and its current value as text. The
// slider tells UpdateValue each change, which shows the value and passes it on.
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace Kelu {

class UISlider : public eng::Component {
 public:
  eng::Text* txtName = nullptr;
  eng::Slider* slider = nullptr;
  eng::Text* txtNumb = nullptr;
  float minValue = 0.f;
  float maxValue = 1.f;
  std::function<void(float)> onValueChanged;

  float value() const { return _curvalue; }

  void Init(const std::string& name, float value, float min, float max, std::function<void(float)> onValueChanged);
  // The slider's change listener.
  void UpdateValue(float value);
  // Sets the slider, which reports through UpdateValue when its value changes.
  void SetValue(float value);

  void awake() override { Listen(); }

 private:
  // UpdateValue becomes the slider's only listener. Init does it too: a row made under a hidden
  // panel wakes only when the panel is first shown, and its values must flow before that.
  void Listen();

  float _curvalue = 0.f;
};

}  // namespace Kelu
