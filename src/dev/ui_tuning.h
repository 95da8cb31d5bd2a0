#pragma once
// The tuning panel: sliders for a few play-feel values of Config, saved to and loaded from the
// preferences store under "tunning_" + the option id. A toggle shows and hides the panel.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/resources.h"

namespace eng {
class Button;
class Object;
class Toggle;
}  // namespace eng

namespace Kelu {

class UISlider;

class UITuning : public eng::Component {
 public:
  static constexpr const char* KEY_PREFIX = "tunning_";

  eng::Toggle* toggleHide = nullptr;
  eng::Button* btnSave = nullptr;
  eng::Button* btnLoad = nullptr;
  eng::Object* TunningPanel = nullptr;
  eng::Prefab rowTemplate;  // a row carrying a UISlider
  eng::Object* content = nullptr;
  std::map<std::string, UISlider*> dictUISlider;
  std::vector<std::string> listKey;

  void AddNewTunningOption(const std::string& id, float value, float min, float max,
                           std::function<void(float)> onValueChanged);
  void OnValueChanged(bool isOn);
  void Save();
  void Load();

  void awake() override;
};

}  // namespace Kelu
