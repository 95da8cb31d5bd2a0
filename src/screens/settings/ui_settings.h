#pragma once
// The settings popup: the sound-effects and vibration switches and the remove-ads button. Each
// switch press flips the stored preference (which logs its own event) and the popup logs an event
// of the same name too, at most once per switch every 2 s of real time. The remove-ads button
// shows only while the player is not VIP and follows a purchase made while the popup is open.
#include <functional>

#include "platform/scene/entity.h"
#include "platform/tween/tween.h"
#include "screens/popup.h"

namespace eng {
class RectNode;
}

namespace Kelu {

class CustomToggle;

class UISettings : public Popup {
 public:
  // How long a switch's own event stays quiet after it was logged, in seconds of real time.
  static constexpr float CHECK_DELAY = 2.f;

  // Editor references, set by BuildSettingsScene (settings_scene_builder.cpp).
  eng::Ref<CustomToggle> sfxToggle;
  eng::Ref<CustomToggle> vibrateToggle;
  eng::Ref<eng::RectNode> noAdsButton;
  bool vibrateCheck = true;
  bool sfxCheck = true;

  // Where the no-ads purchase starts; the purchases code fills it in. Empty: nothing to buy.
  static inline std::function<void()> OnVipPurchaseRequested;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Button handlers.
  void ToggleSfx();
  void ToogleVibration();
  void RemoveAds();
  void Close();
  void OnBackButtonPressed() override;

  void OnVipChanged(void* data);

 private:
  // Logs `event` unless `check` is down; then holds it down for CHECK_DELAY.
  void LogOnce(bool UISettings::*check, eng::Tween& reopen, const char* event);

  eng::Tween sfxReopen;
  eng::Tween vibrateReopen;
};

}  // namespace Kelu
