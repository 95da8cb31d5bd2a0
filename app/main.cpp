// The game's entry point: the window by default, or the headless runner.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/zandor_app.h"
#include "options.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/sdl/desktop_host.h"
#include "platform/render/renderer.h"
#include "platform/services/ad_service.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/services/services.h"
#include "platform/storage/data_directory.h"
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
  Kelu::ZandorApp app(Kelu::RunPlan{options.autoplay, options.seed, options.levels});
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

  if (!options.dataDir.empty()) eng::storage::DataDirectory::setOverride(options.dataDir);
  if (!options.remoteConfig.empty())
    eng::Services::setRemoteConfig(
        std::make_shared<eng::DesktopRemoteConfig>(eng::DesktopRemoteConfig::Behaviour{options.remoteConfig}));
  // A scripted headless run has nobody to close an ad, so its ads close themselves by default;
  // the bot and a player close them like anyone would.
  std::string ads = options.ads;
  if (ads.empty() && options.headless && !options.autoplay) ads = "fill,auto-close";
  if (!ads.empty())
    eng::AdNetwork::set(std::make_shared<eng::DesktopAdNetwork>(*eng::DesktopAdNetwork::parseBehaviour(ads)));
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
  if (options.levels > 0 && options.frames <= 0) headless.frames = 60L * 60 * 30;  // half an hour of play at most
  Kelu::ZandorApp app(Kelu::RunPlan{options.autoplay, options.seed, options.levels});
  eng::HeadlessHost host(std::move(headless));
  eng::HeadlessReport report;
  const int code = host.run(app, &report);
  if (!options.summary.empty()) {
    const Kelu::RunResult& r = app.result();
    nlohmann::json coinChanges = nlohmann::json::object();
    for (Kelu::CoinSource source : Kelu::CoinLedger::kSources)
      coinChanges[Kelu::CoinLedger::Name(source)] = r.coinChanges.Of(source);
    nlohmann::json summary = {
        {"won", r.won},
        {"lost", r.lost},
        {"level", r.level},
        {"score", r.score},
        {"best_score", r.bestScore},
        {"coins", r.coins},
        {"coin_changes", coinChanges},
        {"frames", report.frames},
        {"wall_seconds", report.wallSeconds},
        {"frame_us", {{"median", report.medianFrameMicros()}, {"p95", report.p95FrameMicros()}}},
        {"seed", options.seed},
    };
    std::ofstream out(options.summary);
    out << summary.dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "zandor: cannot write the summary to %s\n", options.summary.c_str());
      return 1;
    }
  }
  std::printf("zandor: ran %ld frames in %.3f s (median frame %.1f us)\n", report.frames, report.wallSeconds,
              report.medianFrameMicros());
  return code;
}
