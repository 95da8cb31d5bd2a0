#pragma once
// The device: vibration, toasts, links, quitting, installed apps. One interface; the desktop
// build shows or logs what a phone would do.
#include <memory>
#include <string>

namespace eng {

// The maker's utility plugin: a factory makes it for the running app; it vibrates.
class UtilityPlugin {
 public:
  virtual ~UtilityPlugin() = default;
  virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

class DeviceService {
 public:
  virtual ~DeviceService() = default;
  // Null when the device has no utility plugin.
  virtual std::shared_ptr<UtilityPlugin> createUtilityPlugin() = 0;
  // The platform's own default-length vibration.
  virtual void vibrate() = 0;
  virtual bool isAppInstalled(const std::string& bundleId) = 0;
  virtual void showToast(const std::string& text) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void quitApp() = 0;
  virtual std::string uniqueDeviceId() = 0;
};

}  // namespace eng
