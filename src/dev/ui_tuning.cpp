/*
 * Lets sliders change Config values while the game runs and keeps them in the preferences store.
 * On awake it connects the buttons and toggle, adds one row per option starting from Config's
 * value, then loads stored values over them. Loading moves the sliders, and their callbacks write
 * to Config.
 */
#include "dev/ui_tuning.h"

#include "core/need.h"
#include "data/config.h"
#include "dev/number_text.h"
#include "dev/ui_slider.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace Kelu {
namespace {

eng::storage::KeyValueStore& Store() { return eng::Runtime::current().services().preferences(); }

std::string Key(const std::string& id) { return UITuning::KEY_PREFIX + id; }

}  // namespace

void UITuning::awake() {
  if (toggleHide) toggleHide->onValueChanged.add([this](bool isOn) { OnValueChanged(isOn); });
  if (btnSave) btnSave->onClick.add([this] { Save(); });
  if (btnLoad) btnLoad->onClick.add([this] { Load(); });
  // The listener is already attached, so a change to off reaches OnValueChanged and hides the
  // panel.
  if (toggleHide) toggleHide->setIsOn(false);
  // No Config means nothing to tune; the panel stays empty rather than make one of its own.
  if (KELU_NEED(Config)) {
    const Config& c = *Config::Instance();
    // Each callback looks Config up again instead of keeping `c`, because it can run long after
    // this method.
    AddNewTunningOption("RandomSize", c.RandomSize, 0.1f, 1.f, [](float v) {
      if (Config* config = Config::Instance()) config->RandomSize = v;
    });
    AddNewTunningOption("RandomDistance", c.RandomDistance, 0.1f, 1.f, [](float v) {
      if (Config* config = Config::Instance()) config->RandomDistance = v;
    });
    AddNewTunningOption("RandomAngle", c.RandomAngle, 0.1f, 1.f, [](float v) {
      if (Config* config = Config::Instance()) config->RandomAngle = v;
    });
    // A bool on a 0 to 1 slider: 0.6 switches it on, while 0.5 and below switch it off.
    AddNewTunningOption("OrientationUp", c.OrientationUp ? 1.f : 0.f, 0.f, 1.f, [](float v) {
      if (Config* config = Config::Instance()) config->OrientationUp = v > 0.5f;
    });
  }
  // Must follow the options, since Load only visits ids in listKey.
  Load();
}

void UITuning::AddNewTunningOption(const std::string& id, float value, float min, float max,
                                   std::function<void(float)> onValueChanged) {
  // A repeated id keeps its first row and callback.
  if (dictUISlider.count(id)) {
    eng::log::error("Already added this key: " + id);
    return;
  }
  eng::Object* row = rowTemplate.instantiate(content);
  if (!row) return;
  row->setName(id);
  row->transform().setLocalScale({1.f, 1.f, 1.f});
  UISlider* slider = row->getComponent<UISlider>();
  if (!slider) return;
  slider->Init(id, value, min, max, std::move(onValueChanged));
  // The vector keeps the order of adding, the map finds the row. Both are filled together, so
  // looking up a listed id never inserts a null row.
  listKey.push_back(id);
  dictUISlider[id] = slider;
}

void UITuning::OnValueChanged(bool isOn) {
  if (TunningPanel) TunningPanel->setActive(isOn);
}

void UITuning::Save() {
  for (const std::string& id : listKey) {
    const float value = dictUISlider[id]->value();
    Store().setFloat(Key(id), value);
    eng::log::info("Save " + id + " = " + ShortestFloat(value));
  }
}

// An option without a stored value keeps the one it has. The log reads the row after the set, so
// it shows what the slider reported.
void UITuning::Load() {
  for (const std::string& id : listKey) {
    if (Store().hasKey(Key(id))) {
      UISlider* row = dictUISlider[id];
      row->SetValue(Store().getFloat(Key(id)));
      eng::log::info("Load " + id + " = " + ShortestFloat(row->value()));
    } else {
      eng::log::info("Doesn't has key " + id);
    }
  }
}

}  // namespace Kelu
