#pragma once
// The bridge to the device (vibration, installed apps) and touch tests that ignore touches on
// user-interface controls. Only the first touch is ever examined.
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/services/device.h"

namespace Kelu {

class Utils : public Singleton<Utils> {
 public:
  void awake() override;

  // Vibrates when the player allows it. Without a utility plugin on the device it does nothing.
  void Vibrate(int miliseconds, int amplitude);

  // Whether the player allows vibration. The preferences sit above this folder and put their
  // answer here when they wake; until then nothing forbids it.
  static inline bool (*VibrationAllowed)() = nullptr;

  static bool NonUITapped();
  static bool NonUIHold();
  static bool TouchReleased();
  static bool IsAppInstalled(const std::string& bundleId);

  eng::DeviceService* activityContext = nullptr;
  std::shared_ptr<eng::UtilityPlugin> plugin;
};

}  // namespace Kelu
