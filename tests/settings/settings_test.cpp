// The settings popup as the game opens it: services, the scene manager and the real popup on a
// 1080 x 1920 screen, frames of 0.05 s on the virtual clock, analytics events held to be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "data/preference.h"
#include "data/profile.h"
#include "data/statistics.h"
#include "gameplay/game_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/selectable.h"
#include "screens/scene_manager.h"
#include "screens/settings/custom_toggle.h"
#include "screens/settings/settings_scene_builder.h"
#include "screens/settings/settings_ui.h"
#include "screens/settings/ui_settings.h"
#include "services/analytics.h"
#include "support/test_world.h"

namespace {

using Kelu::SceneID;
using Kelu::UISettings;

// Boots a fresh world for each test and opens the popup through the scene manager. Test bodies act
// on the popup, then move time on by hand, since nothing advances between calls to run.
class SettingsTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.05f;

  SettingsTest() {
    // Set before the services exist, so that events stay in primaryEvents, where Count looks for
    // them.
    Kelu::GameManager::AnalyticsReady = false;
    engine.setScreenSize(1080, 1920);
    eng::Scenes& scenes = rt().scenes();
    // Registering only stores the builder; it runs in loadNow below. The manager can therefore be
    // fetched only after that call.
    scenes.registerScene("GameManager", [](eng::Scene&) {
      eng::Object* services = eng::Object::create("GameManager");
      services->addComponent<Kelu::EventManager>();
      services->addComponent<Kelu::Statistics>();
      services->addComponent<Kelu::Profile>();
      services->addComponent<Kelu::Analytics>();
      services->addComponent<Kelu::Preference>();
      Kelu::SceneManager::CreateDefault();
    });
    scenes.registerScene("Settings", Kelu::BuildSettingsScene);
    scenes.loadNow("GameManager");
    manager = Kelu::SceneManager::Instance();
  }
  // The callback is static and outlives the fixture, while a test may hand it a lambda that
  // captures its own locals. Clearing it keeps the next test from calling into a dead stack frame.
  ~SettingsTest() override { UISettings::OnVipPurchaseRequested = nullptr; }

  eng::Runtime& rt() { return engine.runtime(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(kStep);
  }
  // 40 frames of 0.05 s are 2 s, time for a popup to finish opening or closing.
  void settle() { run(40); }

  // Gives null when the scene is not loaded or is not a UISettings, so callers that go on to use
  // it for long assert first.
  UISettings* Open() {
    manager->OpenPopup(SceneID::Settings);
    settle();
    return dynamic_cast<UISettings*>(manager->GetLoadedScene(SceneID::Settings));
  }
  bool Shown() const {
    for (auto& p : manager->VisiblePopups())
      if (p && p->id() == SceneID::Settings) return true;
    return false;
  }
  // What a switch shows: its "on" face, and whether exactly one face is up.
  static bool ShowsOn(const Kelu::CustomToggle& t) {
    // Checked on each read, so a switch with both faces up, or neither, fails wherever it is
    // looked at.
    EXPECT_NE(t.on->activeSelf(), t.off->activeSelf());
    return t.on->activeSelf();
  }
  // Matches the exact name over all events held so far. Counts add up through a test and are never
  // reset, so expectations are running totals.
  static int Count(const std::string& name) {
    const auto& e = Kelu::Analytics::Instance()->primaryEvents;
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.name == name; }));
  }
  eng::storage::KeyValueStore& Store() { return rt().services().preferences(); }

  // Order matters: engine is initialised by booting world, so world has to be declared first. Both
  // are ready before the constructor body uses them.
  TestWorld world{"zandor-settings"};
  eng::Engine& engine = world.boot();
  Kelu::SceneManager* manager = nullptr;
};

// Each switch flips its preference, stores it, shows it, and logs its event twice on the first
// press (the preference's and the popup's) and once more on a press within 2 s.
struct SwitchCase {
  const char* name;
  // Pointers to members let one test body drive either switch: the method to press, the toggle to
  // look at and the preference to read back.
  void (UISettings::*press)();
  eng::Ref<Kelu::CustomToggle> UISettings::*toggle;
  bool (Kelu::Preference::*read)() const;
  const char* key;
  // Only the stem; the test adds "_off" or "_on" for the state that the press leads to.
  const char* event;
};
// GoogleTest finds this by argument type and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SettingsSwitch : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitch, FlipsStoresShowsAndLogsItsOwnEventAtMostOnceIn2Seconds) {
  const SwitchCase& c = GetParam();
  UISettings* popup = Open();
  ASSERT_NE(popup, nullptr);
  Kelu::Preference* prefs = Kelu::Preference::Instance();
  const std::string off = std::string(c.event) + "_off", on = std::string(c.event) + "_on";
  // A fatal check, because the presses below count on the first one switching off.
  ASSERT_TRUE(ShowsOn(*(popup->*c.toggle)));

  (popup->*c.press)();
  EXPECT_FALSE((prefs->*c.read)());
  // The fallback is the opposite of the expected value, here and after the second press, so a key
  // that was never written fails instead of passing by default.
  EXPECT_EQ(Store().getInt(c.key, 1), 0);
  EXPECT_FALSE(ShowsOn(*(popup->*c.toggle)));
  EXPECT_EQ(Count(off), 2);

  run(20);  // 1 s: the popup's event is still held back
  (popup->*c.press)();
  EXPECT_TRUE((prefs->*c.read)());
  EXPECT_EQ(Store().getInt(c.key, 0), 1);
  EXPECT_TRUE(ShowsOn(*(popup->*c.toggle)));
  // One, not two: the preference logs its own event at every press, and the popup's is suppressed
  // inside the window.
  EXPECT_EQ(Count(on), 1);

  // 20 + 21 frames are 2.05 s since the first press but only 1.05 s since the second. Both events
  // are logged again, taking the total from 2 to 4, so a suppressed press does not restart the
  // window.
  run(21);  // past 2 s since the first press
  (popup->*c.press)();
  EXPECT_EQ(Count(off), 4);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitch,
                         ::testing::Values(SwitchCase{"Sound", &UISettings::ToggleSfx, &UISettings::sfxToggle,
                                                      &Kelu::Preference::SfxOn, Kelu::Preference::OPTION_SFX,
                                                      "settings_sound"},
                                           SwitchCase{"Vibration", &UISettings::ToogleVibration,
                                                      &UISettings::vibrateToggle, &Kelu::Preference::VibrationOn,
                                                      Kelu::Preference::OPTION_VIBRATION, "settings_vibrate"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheWindowRunsOnRealTimeWhileTheGameIsSlowed) {
  UISettings* popup = Open();
  popup->ToggleSfx();
  // With game time stopped, 41 frames still pass 2.05 s of real time. A window measured in game
  // time would still be closed, and the count would be 1 instead of 2.
  rt().time().setTimeScale(0.f);
  run(41);
  popup->ToggleSfx();
  EXPECT_EQ(Count("settings_sound_on"), 2);
  rt().time().setTimeScale(1.f);
}

TEST_F(SettingsTest, TheSwitchesShowTheStoredPreferencesEachTimeThePopupOpens) {
  UISettings* popup = Open();
  popup->ToggleSfx();
  manager->ClosePopup();
  settle();
  // Both preferences are changed behind the closed popup, each to the opposite of the face it last
  // showed, so a popup that kept its old faces fails on both.
  Kelu::Preference::Instance()->SetSfxOn(true);
  Kelu::Preference::Instance()->SetVibrationOn(false);
  popup = Open();
  EXPECT_TRUE(ShowsOn(*popup->sfxToggle));
  EXPECT_FALSE(ShowsOn(*popup->vibrateToggle));
}

TEST_F(SettingsTest, TheRemoveAdsButtonFollowsVipAlsoWhileOpen) {
  Kelu::Profile::Instance()->SetVIP(true);
  settle();
  UISettings* popup = Open();
  EXPECT_FALSE(popup->noAdsButton->gameObject().activeSelf());
  manager->ClosePopup();
  settle();
  Kelu::Profile::Instance()->SetVIP(false);
  settle();
  popup = Open();
  EXPECT_TRUE(popup->noAdsButton->gameObject().activeSelf());
  // The third change comes with the popup open and no reopening after it, so the button has to
  // react to the change itself and not only read the state on opening.
  Kelu::Profile::Instance()->SetVIP(true);
  settle();
  EXPECT_FALSE(popup->noAdsButton->gameObject().activeSelf());
}

TEST_F(SettingsTest, RemoveAdsLogsTheClickThenAsksForThePurchase) {
  std::vector<int> seen;
  // Recording the count at the moment of the call checks two things at once: a single entry means
  // one request, and its value 1 means that the click was logged before it. The reverse order
  // would record 0.
  UISettings::OnVipPurchaseRequested = [&] { seen.push_back(Count("button_click_no_ads")); };
  Open()->RemoveAds();
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(SettingsTest, TheBackKeyAndTheCloseButtonCloseThePopup) {
  Open();
  ASSERT_TRUE(Shown());
  rt().input().backKey();
  settle();
  EXPECT_FALSE(Shown());
  // Reopening first shows that the back key left the popup usable, and gives the button its own
  // closing to do.
  Open()->Close();
  settle();
  EXPECT_FALSE(Shown());
}

TEST_F(SettingsTest, TheDrawerOpensBelowAndItsControlsRespondOnlyWhenFullyOpen) {
  Open();
  auto* drawer = eng::findObjectOfType<Kelu::SettingsUI>();
  ASSERT_NE(drawer, nullptr);
  eng::Selectable* item = drawer->items.at(0)->gameObject().getComponent<eng::Selectable>();
  const float height = drawer->slider->sizeDelta().y;
  EXPECT_FALSE(item->interactable());
  drawer->Toggle();
  run(4);  // 0.2 s: on its way
  EXPECT_FALSE(item->interactable());
  // Ten frames in all, 0.5 s from the toggle. The slider then sits exactly its own height lower,
  // and only now do the items take input.
  run(6);
  EXPECT_FLOAT_EQ(drawer->slider->anchoredPosition().y, -height);
  EXPECT_TRUE(item->interactable());
  drawer->Toggle();
  // Closing takes the same 0.5 s back to 0, and the items are locked again.
  run(10);
  EXPECT_FLOAT_EQ(drawer->slider->anchoredPosition().y, 0.f);
  EXPECT_FALSE(item->interactable());
}

}  // namespace
