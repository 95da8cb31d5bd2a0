#pragma once
// Desktop stand-in for the phone: vibrations and toasts are logged and remembered so the game can
// show them; links go to the desktop's opener; no other app is ever installed.
#include <string>
#include <vector>

#include "platform/services/device.h"

namespace eng {

class DesktopDevice : public DeviceService {
 public:
  struct Vibration {
    int milliseconds;
    int amplitude;
  };

  std::shared_ptr<UtilityPlugin> createUtilityPlugin() override;
  void vibrate() override;
  bool isAppInstalled(const std::string& bundleId) override;
  void showToast(const std::string& text) override;
  void openUrl(const std::string& url) override;
  void quitApp() override;
  std::string uniqueDeviceId() override;

  // What happened, for the in-game overlay and for tests.
  const std::vector<Vibration>& vibrations() const { return vibrations_; }
  const std::vector<std::string>& toasts() const { return toasts_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  bool quitRequested() const { return quit_; }
  // Tests and headless runs keep links from reaching a real browser.
  void setOpenLinks(bool open) { openLinks_ = open; }

  void recordVibration(int milliseconds, int amplitude);

 private:
  std::vector<Vibration> vibrations_;
  std::vector<std::string> toasts_;
  std::vector<std::string> urls_;
  bool quit_ = false;
  bool openLinks_ = false;
};

}  // namespace eng
