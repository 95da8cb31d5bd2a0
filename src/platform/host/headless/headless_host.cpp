#include "platform/host/headless/headless_host.h"

#include <chrono>

#include "platform/base/log.h"
#include "platform/host/common/app.h"
#include "platform/host/common/engine.h"
#include "platform/host/common/frame_loop.h"
#include "platform/host/common/host.h"
#include "platform/host/egl/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/scene/runtime.h"
#include "platform/ui/paint_job.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// The virtual clock's side of the loop: scripted input, a fixed frame time, screenshots and the
// frame observer after each frame, and the game's own time per frame.
class HeadlessTurns : public Host {
 public:
  HeadlessTurns(HeadlessOptions& options, const std::function<void(Engine&, long)>& observer, HeadlessReport& report)
      : options_(options), observer_(observer), report_(report) {}

  void pump(Runtime& runtime) override {
    if (options_.script) options_.script->apply(frameIndex_, runtime.input());
  }
  float frameTime(Runtime&) override {
    frameStart_ = Clock::now();
    return options_.dt;
  }
  void present(Engine& engine, long frame) override {
    const Renderer* drawn = nullptr;
    if (options_.drawEveryFrame && engine.render()) {
      engine.renderer()->finish();
      drawn = engine.renderer();
    }
    report_.record.add(std::chrono::duration<float, std::micro>(Clock::now() - frameStart_).count(),
                       drawn ? &drawn->stats() : nullptr);
    // A frame here takes microseconds: the painters get a real frame's time back, so the
    // screenshots show the same pictures on every run.
    if (!options_.screenshots.empty() || options_.drawEveryFrame) PaintJob::waitForPainters();
    frameIndex_ = frame;
    const long shown = frame - 1;  // screenshots and observers count frames from 0
    for (const auto& [shotFrame, path] : options_.screenshots) {
      if (shotFrame != shown) continue;
      if (!options_.drawEveryFrame) engine.render();
      if (engine.saveScreenshot(path))
        log::info("Screenshot of frame " + std::to_string(shown) + " saved to " + path);
      else
        log::error("Could not write the screenshot " + path);
    }
    if (observer_) observer_(engine, shown);
  }

 private:
  HeadlessOptions& options_;
  const std::function<void(Engine&, long)>& observer_;
  HeadlessReport& report_;
  Clock::time_point frameStart_;
  long frameIndex_ = 0;
};

}  // namespace

int HeadlessHost::run(App& app, HeadlessReport* report) {
  const auto wallStart = Clock::now();
  HeadlessReport local;
  HeadlessReport& out = report ? *report : local;
  out.record.reserve(options_.frames, false);
  LoopOptions loopOptions;
  loopOptions.engine.seed = options_.seed;
  loopOptions.engine.screenWidth = options_.width;
  loopOptions.engine.screenHeight = options_.height;
  loopOptions.engine.services = options_.services;
  loopOptions.frameLimit = options_.frames;
  // Nothing is drawn without screenshots: the pictures the game asks for are never painted.
  struct PaintingOnlyWhenTaken {
    explicit PaintingOnlyWhenTaken(bool on) { PaintJob::setPaintOnlyWhenTaken(on); }
    ~PaintingOnlyWhenTaken() { PaintJob::setPaintOnlyWhenTaken(false); }
  } painting(options_.screenshots.empty() && !options_.drawEveryFrame);
  FrameLoop loop(app, std::move(loopOptions));
  std::unique_ptr<OffscreenContext> context;
  if (!options_.screenshots.empty() || options_.drawEveryFrame) {
    std::string why;
    context = OffscreenContext::create(options_.width, options_.height, &why);
    std::unique_ptr<Renderer> renderer;
    if (context)
      renderer = Renderer::create(RenderTarget{context->framebuffer(), options_.width, options_.height}, {}, &why);
    if (!renderer) {
      log::error("Drawing headless needs an offscreen GL context, and none could be made: " + why);
      return 3;
    }
    loop.engine()->attachRenderer(std::move(renderer), false);
  }
  HeadlessTurns turns(options_, observer_, out);
  const int code = loop.run(turns);
  out.frames = loop.frames();
  out.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return code;
}

}  // namespace eng
