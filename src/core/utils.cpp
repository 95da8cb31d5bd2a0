/*
 * Passes vibration requests to the device's utility plugin and answers questions about the first
 * touch and installed apps. The vibration path relies on the plugin fetched in awake, while the
 * static tests read the current runtime on each call and need no instance.
 */
#include "core/utils.h"

#include "platform/base/input.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace Kelu {

void Utils::awake() {
  activityContext = &eng::Runtime::current().services().device();
  plugin = activityContext->createUtilityPlugin();
}

void Utils::Vibrate(int miliseconds, int amplitude) {
  if (VibrationAllowed && !VibrationAllowed()) return;
  if (!plugin) return;  // no utility plugin on this device: stay still rather than fail
  plugin->Vibrate(miliseconds, amplitude);
}

bool Utils::NonUITapped() {
  const eng::Input& input = eng::Runtime::current().input();
  if (input.touchCount() < 1) return false;
  const eng::Touch& touch = input.touch(0);
  // Only the Began phase counts, so a finger that stays down is not taken for further taps.
  return touch.phase == eng::TouchPhase::Began && !input.isOverUi(touch.fingerId);
}

bool Utils::NonUIHold() {
  const eng::Input& input = eng::Runtime::current().input();
  if (input.touchCount() < 1) return false;
  const eng::Touch& touch = input.touch(0);
  // A touch in its Ended or Canceled phase can still be listed, so the count alone does not prove
  // a hold.
  const bool over = touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled;
  return !over && !input.isOverUi(touch.fingerId);
}

bool Utils::TouchReleased() {
  const eng::Input& input = eng::Runtime::current().input();
  if (input.touchCount() < 1) return false;
  const eng::TouchPhase phase = input.touch(0).phase;
  return phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled;
}

bool Utils::IsAppInstalled(const std::string& bundleId) {
  if (bundleId.empty()) return false;
  // A device query that throws counts as not installed, so callers need no handling of their own.
  try {
    return eng::Runtime::current().services().device().isAppInstalled(bundleId);
  } catch (...) {
    return false;
  }
}

}  // namespace Kelu
