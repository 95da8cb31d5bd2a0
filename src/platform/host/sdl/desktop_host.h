#pragma once
// The desktop window: SDL2 with a GL ES 3.0 context, portrait by default, resizable and high-DPI
// aware. It runs an app through the shared frame loop, and does only a host's part: it pumps
// events into the runtime (mouse and fingers as touches, Escape and the Android back key as the
// back key, focus loss and minimising as pause, closing as quit), measures frame times, presents
// and paces frames (vsync plus a frame cap) and takes screenshots (F12, or at chosen frames).
// SDL stays inside this folder; callers see only these types.
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/common/frame_loop.h"
#include "platform/host/common/frame_record.h"
#include "platform/host/common/host.h"
#include "platform/host/headless/touch_script.h"
#include "platform/render/renderer.h"

namespace eng {

class App;

struct ScreenshotRequest {
  long frame = 0;  // 1 = the first frame the host runs
  std::string path;
};

struct WindowOptions {
  std::string title = "Zandor";
  int width = 540;  // window size in points; shrunk (keeping the aspect) to fit the display
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  int maxFps = 60;           // frame cap when the runtime sets no target frame rate; 0: none
  bool fitToDisplay = true;  // shrink the size, keeping the aspect, to fit the display
  int fps = -1;              // >= 0: the frame cap whatever the runtime asks; 0: uncapped, and no vsync either
  std::vector<ScreenshotRequest> screenshots;
  bool quitAfterScreenshots = false;
  std::string screenshotDirectory = ".";  // where F12 saves
  // Scripted input on top of the real one, by frame (drawable pixels, origin bottom-left).
  std::optional<TouchScript> script;
};

// "FRAME:FILE", e.g. "120:home.png"; false for anything else.
bool parseScreenshotRequest(std::string_view text, ScreenshotRequest& out);
// Collects "--screenshot FRAME:FILE" and "--screenshot=FRAME:FILE" (repeatable); other
// arguments are left alone. False with a message for a malformed request.
bool screenshotRequestsFromArgs(int argc, const char* const* argv, std::vector<ScreenshotRequest>& out,
                                std::string* error = nullptr);

class DesktopHost : private Host {
 public:
  DesktopHost();
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window and makes its GL ES 3 context current.
  bool open(const WindowOptions& options, std::string* whyNot = nullptr);
  RenderTarget renderTarget() const;
  glm::ivec2 drawableSize() const;

  // Runs `app` in the open window on a measured clock, its engine drawing to the window at the
  // window's size, until the app has finished, the player closed the window or the frame limit
  // was reached. Frames stop while the window is minimised or has lost focus. Returns the exit
  // code (see FrameLoop; 1 also when the window is not open or nothing can be drawn). With a
  // record, each frame's own time (its events, the frame, the drawing and the swap; not the wait
  // of the frame cap) and its draw counters are appended to it.
  int run(App& app, LoopOptions options, FrameRecord* record = nullptr);

  // Saves the current frame to `path` (before it is presented).
  bool screenshot(const std::string& path);
  void close();

 private:
  void pump(Runtime& runtime) override;
  float frameTime(Runtime& runtime) override;
  void present(Engine& engine, long frame) override;
  // The renderer draws to the window: its target follows the drawable size, and screenshots
  // are read from it.
  void attachRenderer(Renderer* renderer);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
