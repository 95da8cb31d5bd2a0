/*
 * Ties the settings popup's switches to the stored preferences and its remove-ads button to the
 * player's VIP state. Enabling subscribes to VIP changes and redraws everything from current
 * values; disabling unsubscribes. A switch press flips the preference, redraws the switch from
 * what was stored, then logs through LogOnce.
 */
#include "screens/settings/ui_settings.h"

#include "core/event_manager.h"
#include "data/preference.h"
#include "data/profile.h"
#include "platform/scene/object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_node.h"
#include "screens/scene_manager.h"
#include "screens/settings/custom_toggle.h"
#include "services/analytics.h"

namespace Kelu {
namespace {

void Log(const char* event) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(event);
}

}  // namespace

void UISettings::onEnable() {
  if (EventManager* bus = EventManager::Instance())
    bus->Subscribe(EventType::VipChanged, EventHandler::Bind(this, &UISettings::OnVipChanged));
  // Called by hand because a change made while the popup was disabled never reached it; the
  // handler ignores its argument.
  OnVipChanged(nullptr);
  if (Preference* prefs = Preference::Instance()) {
    if (sfxToggle) sfxToggle->Set(prefs->SfxOn());
    if (vibrateToggle) vibrateToggle->Set(prefs->VibrationOn());
  }
}

void UISettings::onDisable() {
  // The bus is already gone while the app quits.
  if (EventManager::Exists())
    EventManager::Instance()->Unsubscribe(EventType::VipChanged, EventHandler::Bind(this, &UISettings::OnVipChanged));
}

void UISettings::onDestroy() {
  sfxReopen.kill();
  vibrateReopen.kill();
}

void UISettings::OnVipChanged(void*) {
  const Profile* profile = Profile::Instance();
  // Without a profile the player counts as not VIP, so the button shows.
  if (noAdsButton) noAdsButton->gameObject().setActive(!(profile && profile->VIP()));
}

void UISettings::ToggleSfx() {
  Preference* prefs = Preference::Instance();
  if (!prefs) return;
  prefs->SetSfxOn(!prefs->SfxOn());
  if (sfxToggle) sfxToggle->Set(prefs->SfxOn());
  LogOnce(&UISettings::sfxCheck, sfxReopen, prefs->SfxOn() ? "settings_sound_on" : "settings_sound_off");
}

void UISettings::ToogleVibration() {
  // Only the switch: changing it does not make the device vibrate.
  Preference* prefs = Preference::Instance();
  if (!prefs) return;
  prefs->SetVibrationOn(!prefs->VibrationOn());
  if (vibrateToggle) vibrateToggle->Set(prefs->VibrationOn());
  LogOnce(&UISettings::vibrateCheck, vibrateReopen,
          prefs->VibrationOn() ? "settings_vibrate_on" : "settings_vibrate_off");
}

// The member pointer lets both switches share this code while each keeps its own flag. Presses at
// 0 s, 1 s and 2.5 s log the first and third; the second still flips the preference and does not
// lengthen the wait.
void UISettings::LogOnce(bool UISettings::*check, eng::Tween& reopen, const char* event) {
  if (!(this->*check)) return;
  this->*check = false;
  Log(event);
  eng::Ref<UISettings> self(this);
  reopen = eng::Tweens::delayedCall(
      CHECK_DELAY,
      [self, check] {
        if (UISettings* screen = self.get()) screen->*check = true;
      },
      true);
}

void UISettings::RemoveAds() {
  Log("button_click_no_ads");
  // Calling an empty std::function would throw, hence the test; the click is logged either way.
  if (OnVipPurchaseRequested) OnVipPurchaseRequested();
}

void UISettings::Close() {
  // Closes whichever popup is on top when the queued request runs, so this one is still open on
  // return.
  if (SceneManager* scenes = SceneManager::Instance()) scenes->ClosePopup();
}

void UISettings::OnBackButtonPressed() { Close(); }

}  // namespace Kelu
