#pragma once
// Runs a game without a window through the shared frame loop: a fixed frame time on the virtual
// clock, scripted input, a seed. The same options and build always give the same run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/common/frame_record.h"
#include "platform/host/headless/touch_script.h"
#include "platform/services/services.h"

namespace eng {

class App;
class Engine;
class Runtime;

struct HeadlessOptions {
  long frames = 600;  // the frame limit; 0: none (the app's goal or a quit ends the run)
  float dt = 1.f / 60.f;
  uint64_t seed = 1;
  int width = 540;
  int height = 960;
  std::optional<TouchScript> script;
  ServicesDef services;  // the outside services the run's engine is made with
  // Frames to draw offscreen and save as PNG; the host draws nothing else unless drawEveryFrame.
  std::vector<std::pair<long, std::string>> screenshots;
  // Draws every frame offscreen, waiting for the GPU, inside the frame's measured time: the
  // same frames on every run, for comparing what drawing costs.
  bool drawEveryFrame = false;
};

struct HeadlessReport {
  long frames = 0;
  double wallSeconds = 0.0;
  FrameRecord record;  // the game's own CPU time per frame (with its drawing if drawEveryFrame)
  double medianFrameMicros() const { return record.frameMicrosAt(0.5); }
  double p95FrameMicros() const { return record.frameMicrosAt(0.95); }
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

  // Runs the whole session; returns the process exit code (see FrameLoop, and 3 when screenshots
  // were asked for and no offscreen GL context could be made).
  int run(App& app, HeadlessReport* report = nullptr);

  // Called after every frame with the engine and the frame number (probes, bots).
  void setFrameObserver(std::function<void(Engine&, long frame)> observer) { observer_ = std::move(observer); }

 private:
  HeadlessOptions options_;
  std::function<void(Engine&, long)> observer_;
};

}  // namespace eng
