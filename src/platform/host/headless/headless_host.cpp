#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <chrono>

#include "platform/base/log.h"
#include "platform/host/common/app.h"
#include "platform/host/common/engine.h"
#include "platform/host/egl/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/scene/runtime.h"

namespace eng {
namespace {
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[index];
}
}  // namespace

double HeadlessReport::medianFrameMicros() const { return percentile(frameMicros, 0.5); }
double HeadlessReport::p95FrameMicros() const { return percentile(frameMicros, 0.95); }

int HeadlessHost::run(App& app, HeadlessReport* report) {
  using Clock = std::chrono::steady_clock;
  const auto wallStart = Clock::now();
  HeadlessReport local;
  HeadlessReport& out = report ? *report : local;
  out.frameMicros.reserve(static_cast<std::size_t>(std::max<long>(options_.frames, 0)));
  {
    EngineOptions engineOptions;
    engineOptions.seed = options_.seed;
    engineOptions.screenWidth = options_.width;
    engineOptions.screenHeight = options_.height;
    Engine engine(engineOptions);
    Runtime& runtime = engine.runtime();
    std::unique_ptr<OffscreenContext> context;
    if (!options_.screenshots.empty()) {
      std::string why;
      context = OffscreenContext::create(options_.width, options_.height, &why);
      std::unique_ptr<Renderer> renderer;
      if (context) renderer = Renderer::create(RenderTarget{context->framebuffer(), options_.width, options_.height}, {}, &why);
      if (!renderer) {
        log::error("Screenshots need an offscreen GL context, and none could be made: " + why);
        return 3;
      }
      engine.attachRenderer(std::move(renderer), false);
    }
    app.start(runtime);
    if (!runtime.scenes().loadNow(app.firstScene())) {
      log::error("The first scene '" + app.firstScene() + "' could not be loaded");
      return 1;
    }
    long frame = 0;
    for (; frame < options_.frames && !runtime.quitRequested(); ++frame) {
      if (options_.script) options_.script->apply(frame, runtime.input());
      const auto t0 = Clock::now();
      app.beforeFrame(runtime);
      engine.frame(options_.dt);
      app.afterFrame(runtime);
      const auto t1 = Clock::now();
      out.frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      for (const auto& [shotFrame, path] : options_.screenshots) {
        if (shotFrame != frame) continue;
        engine.render();
        if (engine.saveScreenshot(path))
          log::info("Screenshot of frame " + std::to_string(frame) + " saved to " + path);
        else
          log::error("Could not write the screenshot " + path);
      }
      if (observer_) observer_(engine, frame);
      if (app.finished(runtime)) {
        ++frame;
        break;
      }
    }
    out.frames = frame;
    app.stop(runtime);
  }
  out.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return 0;
}

}  // namespace eng
