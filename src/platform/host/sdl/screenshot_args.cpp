/*
 * Turns --screenshot arguments into frame and file requests: screenshotRequestsFromArgs walks the
 * command line and hands each value to parseScreenshotRequest, stopping at the first bad one.
 */
#include <charconv>
#include <cstring>

#include "platform/host/sdl/desktop_host.h"

namespace eng {

bool parseScreenshotRequest(std::string_view text, ScreenshotRequest& out) {
  const std::size_t colon = text.find(':');
  // The first colon splits, so "5:a:b.png" means frame 5 and file "a:b.png". An empty half is
  // refused.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
  long frame = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + colon, frame);
  // The number must reach right up to the colon: "12x:a.png" fails, and so does a number too big
  // for long.
  if (ec != std::errc() || end != text.data() + colon || frame < 1) return false;
  out.frame = frame;
  out.path = std::string(text.substr(colon + 1));
  return true;
}

bool screenshotRequestsFromArgs(int argc, const char* const* argv, std::vector<ScreenshotRequest>& out,
                                std::string* error) {
  constexpr std::string_view kFlag = "--screenshot";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view value;
    if (arg == kFlag) {
      if (i + 1 >= argc) {
        if (error) *error = "--screenshot needs FRAME:FILE";
        return false;
      }
      value = argv[++i];
    } else if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size() + 1) == "--screenshot=") {
      value = arg.substr(kFlag.size() + 1);
    } else {
      continue;
    }
    ScreenshotRequest request;
    if (!parseScreenshotRequest(value, request)) {
      if (error) *error = "bad --screenshot value '" + std::string(value) + "', expected FRAME:FILE";
      return false;
    }
    // Requests found before a bad one stay in `out`.
    out.push_back(std::move(request));
  }
  return true;
}

}  // namespace eng
