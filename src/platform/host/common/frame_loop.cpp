/*
 * Keeps the state of a run in end_: while that is Running and init() has succeeded, frame() does
 * work. The first reason to stop is kept, and later calls to frame() return false at once.
 * shutdown() turns that reason into the exit code.
 */
#include "platform/host/common/frame_loop.h"

#include "platform/base/log.h"
#include "platform/host/common/app.h"
#include "platform/host/common/host.h"
#include "platform/scene/runtime.h"

namespace eng {

FrameLoop::FrameLoop(App& app, LoopOptions options)
    : app_(app), engine_(std::make_unique<Engine>(std::move(options.engine))), frameLimit_(options.frameLimit) {}

FrameLoop::~FrameLoop() = default;

bool FrameLoop::init() {
  Runtime& runtime = engine_->runtime();
  app_.start(runtime);
  if (!runtime.scenes().loadNow(app_.firstScene())) {
    log::error("The first scene '" + app_.firstScene() + "' could not be loaded");
    end_ = End::NoFirstScene;
    return false;
  }
  started_ = true;
  return true;
}

bool FrameLoop::frame(float dt) {
  if (end_ != End::Running || !started_ || !engine_) return false;
  Runtime& runtime = engine_->runtime();
  // A quit asked for in the host's pump() is met here, before the hooks and the engine, so that
  // turn adds no frame.
  if (runtime.quitRequested()) {
    end_ = End::Quit;
    return false;
  }
  app_.beforeFrame(runtime);
  engine_->frame(dt);
  app_.afterFrame(runtime);
  ++frames_;
  // The order settles the reason: with a limit of 600, an app that finishes on frame 600 ends as
  // Finished and exits with 0, not as cut short.
  if (app_.finished(runtime)) {
    end_ = End::Finished;
  } else if (runtime.quitRequested()) {
    end_ = End::Quit;
  } else if (frameLimit_ > 0 && frames_ >= frameLimit_) {
    end_ = End::FrameLimit;
    if (app_.hasGoal())
      log::error("The run was cut short: it reached its limit of " + std::to_string(frameLimit_) +
                 " frames before it was finished");
  }
  return end_ == End::Running;
}

int FrameLoop::shutdown() {
  if (engine_ && started_) app_.stop(engine_->runtime());
  engine_.reset();
  if (end_ == End::NoFirstScene) return kExitNoFirstScene;
  if (end_ == End::FrameLimit && app_.hasGoal()) return kExitCutShort;
  return kExitOk;
}

int FrameLoop::run(Host& host) {
  if (init()) {
    for (bool more = true; more;) {
      Runtime& runtime = engine_->runtime();
      host.pump(runtime);
      const long before = frames_;
      more = frame(host.frameTime(runtime));
      // The count stays the same when frame() ran nothing, so such a turn is not shown, while the
      // last real frame is, although `more` is already false.
      if (frames_ != before) host.present(*engine_, frames_);
    }
  }
  return shutdown();
}

}  // namespace eng
