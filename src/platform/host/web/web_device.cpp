#include "platform/host/web/web_device.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, zandorOpenInNewTab, (const char* url), {
  if (typeof window != 'undefined') window.open(UTF8ToString(url), '_blank', 'noopener');
});

}  // namespace

namespace eng {

void WebDevice::openUrl(const std::string& url) {
  DesktopDevice::openUrl(url);  // remembered and logged, as everywhere
  zandorOpenInNewTab(url.c_str());
}

}  // namespace eng
