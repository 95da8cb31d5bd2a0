// The tuning panel: its options, their clamp to the slider ranges, the "0.##" value text, and
// saving and loading through the preferences store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/ui_kit.h"
#include "data/config.h"
#include "dev/dev_look.h"
#include "dev/number_text.h"
#include "dev/tuning_panel_builder.h"
#include "dev/ui_slider.h"
#include "dev/ui_tuning.h"
#include "platform/scene/object.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/log_capture.h"
#include "support/test_world.h"

namespace {

// The order matters: it is compared with listKey, with the order of the rows and with the order of
// the log lines. With "tunning_" in front, an id is also the key in the preferences.
const std::vector<std::string> kOptions = {"RandomSize", "RandomDistance", "RandomAngle", "OrientationUp"};

class Tuning : public ::testing::Test {
 protected:
  // Config has to exist before Build, because building the panel already pushes the clamped slider
  // values into it.
  Tuning() {
    world.boot();
    config = eng::Object::create("GameManager")->addComponent<Kelu::Config>();
  }

  // The panel as developer mode builds it, its toggle authored on.
  Kelu::UITuning* Build() {
    eng::Object* canvas = &Kelu::ui::MakeCanvas(nullptr, "Developer", 0)->gameObject();
    toggle = Kelu::devui::TabToggle(canvas, "Tab", "TUNE", Kelu::ui::kTopRight, {-100.f, -100.f}, {190.f, 80.f});
    // Switched on without telling listeners, so the first test can show that building the panel
    // turns it off.
    toggle->setIsOnWithoutNotify(true);
    return Kelu::BuildTuningPanel(canvas, toggle);
  }
  // The store the panel loads from and saves to. Values meant for the first load have to be set
  // before Build.
  eng::storage::KeyValueStore& Store() { return world.rt().services().preferences(); }

  TestWorld world{"zandor-tuning"};
  Kelu::Config* config = nullptr;
  eng::Toggle* toggle = nullptr;
  LogCapture log;
};

TEST_F(Tuning, CreationAddsTheFourOptionsHiddenAndClampsTheJitterIntoItsRange) {
  Kelu::UITuning* tuning = Build();
  EXPECT_EQ(tuning->listKey, kOptions);
  ASSERT_EQ(tuning->content->childCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tuning->content->child(i)->name(), kOptions[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(tuning->TunningPanel->activeSelf());
  // 0.01 lies below the sliders' 0.1.
  EXPECT_FLOAT_EQ(config->RandomSize, 0.1f);
  EXPECT_FLOAT_EQ(config->RandomDistance, 0.1f);
  EXPECT_FLOAT_EQ(config->RandomAngle, 0.1f);
  EXPECT_FALSE(config->OrientationUp);
  EXPECT_EQ(tuning->dictUISlider.at("RandomSize")->txtNumb->text(), "0.1");

  // This setter does notify, and that is what opens the panel.
  toggle->setIsOn(true);
  EXPECT_TRUE(tuning->TunningPanel->activeSelf());
}

TEST_F(Tuning, StoredValuesLoadThroughTheSliders) {
  struct Case {
    const char* id;
    float stored;
    // Differs from the stored value when that lies outside the slider's range: 5 becomes 1 and
    // 0.05 becomes 0.1.
    float shown;  // the row's value after the load
  };
  const Case cases[] = {
      {"RandomAngle", 5.f, 1.f},  // above the maximum
      {"RandomSize", 0.05f, 0.1f},
      {"RandomDistance", 0.42f, 0.42f},
      {"OrientationUp", 0.7f, 0.7f},
  };
  // Stored before Build, which loads once by itself; no test code calls Load here.
  for (const Case& c : cases) Store().setFloat(std::string("tunning_") + c.id, c.stored);
  Kelu::UITuning* tuning = Build();
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(tuning->dictUISlider.at(c.id)->value(), c.shown) << c.id;
    // The log shows the value after the clamp, so the stored 5 for RandomAngle is reported as the
    // 1 that took effect.
    EXPECT_EQ(log.count(std::string("info: Load ") + c.id + " = " + Kelu::ShortestFloat(c.shown)), 1) << c.id;
  }
  EXPECT_FLOAT_EQ(config->RandomAngle, 1.f);
  EXPECT_FLOAT_EQ(config->RandomSize, 0.1f);
  EXPECT_FLOAT_EQ(config->RandomDistance, 0.42f);
  // The flag comes from a slider too: 0.7 switches it on, while the row keeps 0.7 rather than
  // jumping to 1.
  EXPECT_TRUE(config->OrientationUp);
}

TEST_F(Tuning, SavingStoresEachRowAndLoadingSetsConfig) {
  Kelu::UITuning* tuning = Build();
  tuning->dictUISlider.at("OrientationUp")->SetValue(0.7f);
  EXPECT_TRUE(config->OrientationUp);
  tuning->btnSave->onClick.invoke();
  // What is stored is the row's number, not the flag, so a load brings back 0.7.
  EXPECT_FLOAT_EQ(Store().getFloat("tunning_OrientationUp"), 0.7f);
  EXPECT_FLOAT_EQ(Store().getFloat("tunning_RandomSize"), 0.1f);
  EXPECT_EQ(log.count("info: Save OrientationUp = 0.7"), 1);
  EXPECT_EQ(log.count("info: Save RandomSize = 0.1"), 1);

  // Someone else changes the value; the stored one comes back with a load.
  tuning->dictUISlider.at("OrientationUp")->SetValue(0.f);
  ASSERT_FALSE(config->OrientationUp);
  tuning->btnLoad->onClick.invoke();
  EXPECT_TRUE(config->OrientationUp);
  // One line, from the button: the load during Build found nothing stored.
  EXPECT_EQ(log.count("info: Load OrientationUp = 0.7"), 1);
}

TEST_F(Tuning, LoadingWithNothingSavedSaysSoOncePerOptionAndChangesNothing) {
  Kelu::UITuning* tuning = Build();
  // Set directly on Config, past the sliders, so a load that pushed the rows' values again would
  // show as 0.1 and false.
  config->RandomSize = 0.3f;
  config->OrientationUp = true;
  // Drops the lines from building the panel, which has already loaded once.
  log.lines.clear();
  tuning->Load();
  std::vector<std::string> expected;
  for (const std::string& id : kOptions) expected.push_back("info: Doesn't has key " + id);
  EXPECT_EQ(log.lines, expected);
  EXPECT_FLOAT_EQ(config->RandomSize, 0.3f);
  EXPECT_TRUE(config->OrientationUp);
  EXPECT_FALSE(Store().hasKey("tunning_RandomSize"));
}

TEST_F(Tuning, ADuplicateIdIsRefused) {
  Kelu::UITuning* tuning = Build();
  int told = 0;
  // The value lies inside the range, so the repeated id is the one reason to refuse it. The
  // callback must stay silent, or a refused option could still write its value.
  tuning->AddNewTunningOption("RandomSize", 0.5f, 0.f, 1.f, [&](float) { ++told; });
  EXPECT_EQ(log.count("error: Already added this key: RandomSize"), 1);
  EXPECT_EQ(tuning->listKey, kOptions);
  EXPECT_EQ(tuning->content->childCount(), 4);
  EXPECT_EQ(told, 0);
}

TEST_F(Tuning, ValuesShowWithAtMostTwoDecimals) {
  Kelu::UITuning* tuning = Build();
  Kelu::UISlider* row = tuning->dictUISlider.at("RandomDistance");
  // Outside all the cases, so a callback that is not called shows up in the first one.
  float told = -1.f;
  row->onValueChanged = [&](float v) { told = v; };
  struct Case {
    float value;
    const char* text;
  };
  // Trailing zeros go, so 0.5 is not "0.50". The tie 0.125 rounds up to 0.13, and 0.999 rounds to
  // 1.00 and shows as "1".
  const Case cases[] = {{1.f / 3.f, "0.33"}, {1.f, "1"}, {0.5f, "0.5"},       {0.7f, "0.7"},
                        {0.125f, "0.13"},    {0.f, "0"}, {2.f / 3.f, "0.67"}, {0.999f, "1"}};
  for (const Case& c : cases) {
    row->UpdateValue(c.value);
    EXPECT_EQ(row->txtNumb->text(), c.text) << c.value;
    EXPECT_FLOAT_EQ(row->value(), c.value);
    // The listener gets the full value; the rounding is for the text alone: 1/3 shows as 0.33 but
    // is passed on as 1/3.
    EXPECT_FLOAT_EQ(told, c.value);
  }
}

}  // namespace
