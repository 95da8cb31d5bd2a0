#pragma once
// The phone's device service in a browser: as the desktop stand-in (vibrations and toasts shown
// in the game), but links open in a new tab.
#include "platform/services/desktop_device.h"

namespace eng {

class WebDevice : public DesktopDevice {
 public:
  void openUrl(const std::string& url) override;
};

}  // namespace eng
