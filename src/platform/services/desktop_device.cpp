#include "platform/services/desktop_device.h"

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_overlay.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <errno.h>
#include <spawn.h>
#include <sys/types.h>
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

}  // namespace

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
  // The opener may run as long as the browser it starts, so a shell starts it in the background
  // and ends at once; that shell is reaped here and the opener is left to init, so no tap leaves a
  // zombie behind. The URL is the shell's "$1": quoted, it is passed on and never parsed.
  pid_t pid = 0;
  char shell[] = "/bin/sh", command[] = "-c", script[] = "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &",
       name[] = "zandor-open-link";
  std::string arg = url;
  char* argv[] = {shell, command, script, name, arg.data(), nullptr};
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
#endif
}

void DesktopDevice::quitApp() {
  quit_ = true;
  if (Runtime* rt = Runtime::currentOrNull()) rt->quit();
}

std::string DesktopDevice::uniqueDeviceId() { return "desktop-0001"; }

}  // namespace eng
