#include "platform/services/desktop_device.h"

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_overlay.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace eng {
namespace {

class DesktopUtilityPlugin : public UtilityPlugin {
 public:
  explicit DesktopUtilityPlugin(DesktopDevice& device) : device_(device) {}
  void Vibrate(int milliseconds, int amplitude) override { device_.recordVibration(milliseconds, amplitude); }

 private:
  DesktopDevice& device_;
};

std::shared_ptr<DeviceService>& installed() {
  static std::shared_ptr<DeviceService> device = std::make_shared<DesktopDevice>();
  return device;
}

}  // namespace

DeviceService& Platform::device() { return *installed(); }
void Platform::setDevice(std::shared_ptr<DeviceService> device) {
  installed() = device ? std::move(device) : std::make_shared<DesktopDevice>();
}

std::shared_ptr<UtilityPlugin> DesktopDevice::createUtilityPlugin() {
  return std::make_shared<DesktopUtilityPlugin>(*this);
}

void DesktopDevice::recordVibration(int milliseconds, int amplitude) {
  vibrations_.push_back({milliseconds, amplitude});
  log::info("Vibrate " + std::to_string(milliseconds) + " ms, amplitude " + std::to_string(amplitude));
}

void DesktopDevice::vibrate() { recordVibration(400, -1); }

bool DesktopDevice::isAppInstalled(const std::string&) { return false; }

void DesktopDevice::showToast(const std::string& text) {
  toasts_.push_back(text);
  log::info("Toast: " + text);
  DesktopAdOverlay::ensure();  // the toast is seen through the overlay
}

void DesktopDevice::openUrl(const std::string& url) {
  urls_.push_back(url);
  log::info("Open link: " + url);
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
  if (!openLinks_) return;
  // The URL is one argument of the opener; no shell ever sees it.
  pid_t pid = 0;
  char opener[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {opener, arg.data(), nullptr};
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
#endif
}

void DesktopDevice::quitApp() {
  quit_ = true;
  if (Runtime* rt = Runtime::currentOrNull()) rt->quit();
}

std::string DesktopDevice::uniqueDeviceId() { return "desktop-0001"; }

}  // namespace eng
