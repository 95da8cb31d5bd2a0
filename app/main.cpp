// The game's entry point: the window by default, or the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "content/zandor_app.h"
#include "options.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/sdl/desktop_host.h"
#include "platform/render/renderer.h"
#include "platform/scene/runtime.h"

namespace {

// The game in a window: SDL events in, GLES frames out, sound on the default device.
int runDesktop(const zandor::Options& options) {
  eng::WindowOptions window;
  for (const auto& [frame, path] : options.screenshots) window.screenshots.push_back({frame + 1, path});
  window.quitAfterScreenshots = !options.screenshots.empty();
  eng::DesktopHost host;
  std::string why;
  if (!host.open(window, &why)) {
    std::fprintf(stderr, "zandor: cannot open the game window: %s\n", why.c_str());
    return 1;
  }
  eng::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.audio = eng::AudioDeviceOptions{eng::AudioOutput::Default};
  const glm::ivec2 size = host.drawableSize();
  engineOptions.screenWidth = size.x;
  engineOptions.screenHeight = size.y;
  eng::Engine engine(engineOptions);
  auto renderer = eng::Renderer::create(host.renderTarget(), {}, &why);
  if (!renderer) {
    std::fprintf(stderr, "zandor: cannot draw: %s\n", why.c_str());
    return 1;
  }
  host.attachRenderer(renderer.get());
  engine.attachRenderer(std::move(renderer));
  Kelu::ZandorApp app;
  eng::Runtime& runtime = engine.runtime();
  app.start(runtime);
  if (!runtime.scenes().loadNow(app.firstScene())) return 1;
  long frames = 0;
  const long limit = options.frames;
  host.run(runtime, [&](float dt) {
    app.beforeFrame(runtime);
    engine.frame(dt);
    app.afterFrame(runtime);
    if (limit > 0 && ++frames >= limit) runtime.quit();
  });
  app.stop(runtime);
  host.attachRenderer(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zandor::ParseResult parsed = zandor::parseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "zandor: %s\n", parsed.error.c_str());
    return 2;
  }
  const zandor::Options& options = *parsed.options;
  if (options.help) {
    std::fputs(zandor::usage().c_str(), stdout);
    return 0;
  }

  if (!options.headless) return runDesktop(options);

  eng::HeadlessOptions headless;
  headless.frames = options.frames > 0 ? options.frames : 600;
  headless.dt = options.dt;
  headless.seed = options.seed;
  headless.screenshots = options.screenshots;
  if (!options.touchScript.empty()) {
    std::string error;
    headless.script = eng::TouchScript::load(options.touchScript, &error);
    if (!headless.script) {
      std::fprintf(stderr, "zandor: %s\n", error.c_str());
      return 2;
    }
  }
  Kelu::ZandorApp app;
  eng::HeadlessHost host(std::move(headless));
  eng::HeadlessReport report;
  const int code = host.run(app, &report);
  std::printf("zandor: ran %ld frames in %.3f s (median frame %.1f us)\n", report.frames, report.wallSeconds,
              report.medianFrameMicros());
  return code;
}
