#pragma once
// The one frame loop of every host. A host makes it (which makes the engine), attaches what it
// draws with, then calls init() once, frame(dt) for as long as it returns true, and shutdown()
// once; run() does all three for a host that can block. Each frame runs the app's hooks around
// the engine frame, then asks whether the run is over: the app finished, the runtime was asked
// to quit, or the frame limit was reached. A frame limit that stops an app with a goal of its
// own before it finished cuts the run short: one error line says so and the exit code fails.
#include <memory>

#include "platform/host/common/engine.h"

namespace eng {

class App;
class Host;

struct LoopOptions {
  EngineOptions engine;
  long frameLimit = 0;  // frames before the loop ends; 0: no limit
};

class FrameLoop {
 public:
  // Process exit codes of a run.
  static constexpr int kExitOk = 0;
  static constexpr int kExitNoFirstScene = 1;
  static constexpr int kExitCutShort = 4;

  enum class End { Running, Finished, Quit, FrameLimit, NoFirstScene };

  FrameLoop(App& app, LoopOptions options);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Null once shut down.
  Engine* engine() { return engine_.get(); }

  // Starts the app and loads its first scene; false (logged) when that scene cannot be loaded.
  bool init();
  // Runs one frame that lasted `dt` seconds; false once the run is over (then no more frames
  // run, and a call after the end runs nothing).
  bool frame(float dt);
  // Lets a started app stop while the runtime still exists, then ends the engine. Returns the
  // exit code.
  int shutdown();
  // init(), then a frame for each turn of the host, then shutdown(); returns the exit code.
  int run(Host& host);

  long frames() const { return frames_; }
  End end() const { return end_; }

 private:
  App& app_;
  std::unique_ptr<Engine> engine_;
  long frameLimit_;
  long frames_ = 0;
  bool started_ = false;  // init() succeeded
  End end_ = End::Running;
};

}  // namespace eng
