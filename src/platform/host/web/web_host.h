#pragma once
// The browser tab: a WebGL 2 context on the page's canvas and the shared frame loop on
// requestAnimationFrame. It does only a host's part: the first finger (or the left mouse
// button) as touch 0, Escape, Backspace and the browser's back gesture as the back key, a hidden
// tab as pause, the canvas following the page's size and the device pixel ratio. The game
// starts once the data directory has been loaded from IndexedDB; the tab keeps its files there.
// emscripten stays inside this folder and the web backends; callers see only these types.
#include <memory>
#include <string>

#include "platform/host/common/frame_loop.h"

namespace eng {

class App;

struct WebOptions {
  std::string canvas = "#canvas";
  std::string dataDirectory = "/data";  // kept on IndexedDB
  float maxPixelRatio = 2.f;            // phones at 3x would draw nine times the pixels of 1x
  int msaaSamples = -1;                 // -1: the page's ?msaa=N, else chosen from the frame times
};

class WebHost {
 public:
  WebHost(App& app, LoopOptions loop, WebOptions options = {});
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Makes the context and starts the frames; returns at once (the browser calls back each
  // frame). False, with a message on the page, when the page has no WebGL 2. The host must
  // outlive the frames: make it once and keep it.
  bool start();

  struct Impl;  // open to the browser's event callbacks in web_host.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

// Hands the page a JSON status of the game (Module.zandorStatus), for the page and its tests.
void publishPageStatus(const char* json);

}  // namespace eng
