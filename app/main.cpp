// The game's entry point: the window by default, or the headless runner.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "zandor_app.h"
#include "options.h"
#include "platform/host/common/engine.h"
#include "platform/host/common/frame_record.h"
#include "platform/host/headless/headless_host.h"
#ifdef __EMSCRIPTEN__
#include "web_entry.h"
#else
#include "platform/host/sdl/desktop_host.h"
#endif
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_purchasing.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/services/services.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The run's --touch-script, if it names one; false (with a message) when it cannot be read.
bool loadTouchScript(const zandor::Options& options, std::optional<eng::TouchScript>& script) {
  if (options.touchScript.empty()) return true;
  std::string error;
  script = eng::TouchScript::load(options.touchScript, &error);
  if (!script) std::fprintf(stderr, "zandor: %s\n", error.c_str());
  return script.has_value();
}

// The outside services the command line chose; the rest are the desktop ones.
eng::ServicesDef describeServices(const zandor::Options& options) {
  eng::ServicesDef services;
  if (!options.dataDir.empty()) services.dataDirectory = options.dataDir;
  if (!options.remoteConfig.empty())
    services.remoteConfig =
        std::make_shared<eng::DesktopRemoteConfig>(eng::DesktopRemoteConfig::Behaviour{options.remoteConfig});
  // A scripted headless run has nobody to close an ad, so its ads close themselves by default;
  // the bot and a player close them like anyone would.
  std::string ads = options.ads;
  if (ads.empty() && options.headless && !options.autoplay) ads = "fill,auto-close";
  if (!ads.empty()) services.ads = std::make_shared<eng::DesktopAdNetwork>(*eng::DesktopAdNetwork::parseBehaviour(ads));
  // Nobody answers the store sheet of a headless run unless the run says how.
  std::string purchases = options.purchases;
  if (purchases.empty() && options.headless) purchases = "cancel";
  if (!purchases.empty())
    services.purchasing = std::make_shared<eng::DesktopPurchasing>(*eng::DesktopPurchasing::parseBehaviour(purchases));
  return services;
}

// The run's outcome and its frame figures, as JSON at `path`; false (said) when it cannot be written.
bool writeSummary(const zandor::Options& options, const Kelu::RunResult& r, const eng::FrameRecord& record,
                  double wallSeconds) {
  nlohmann::json coinChanges = nlohmann::json::object();
  for (Kelu::CoinSource source : Kelu::CoinLedger::kSources)
    coinChanges[Kelu::CoinLedger::Name(source)] = r.coinChanges.Of(source);
  using eng::FrameRecord;
  nlohmann::json summary = {
      {"won", r.won},
      {"lost", r.lost},
      {"level", r.level},
      {"score", r.score},
      {"best_score", r.bestScore},
      {"coins", r.coins},
      {"coin_changes", coinChanges},
      {"frames", static_cast<long>(record.frameMicros.size())},
      {"wall_seconds", wallSeconds},
      {"frame_us",
       {{"median", record.frameMicrosAt(0.5)},
        {"p95", record.frameMicrosAt(0.95)},
        {"p99", record.frameMicrosAt(0.99)},
        {"slowest", record.slowestFrameMicros()}}},
      {"seed", options.seed},
  };
  if (!record.drawCalls.empty()) {
    summary["draw_calls"] = {{"median", FrameRecord::percentile(record.drawCalls, 0.5)},
                             {"max", FrameRecord::percentile(record.drawCalls, 1.0)}};
    summary["triangles"] = {{"median", FrameRecord::percentile(record.triangles, 0.5)},
                            {"max", FrameRecord::percentile(record.triangles, 1.0)}};
  }
  std::ofstream out(options.summary);
  out << summary.dump(2) << "\n";
  if (!out) {
    std::fprintf(stderr, "zandor: cannot write the summary to %s\n", options.summary.c_str());
    return false;
  }
  return true;
}

#ifndef __EMSCRIPTEN__
// The game in a window: SDL events in, GLES frames out, sound on the default device.
int runDesktop(const zandor::Options& options) {
  eng::WindowOptions window;
  if (!loadTouchScript(options, window.script)) return 2;
  for (const auto& [frame, path] : options.screenshots) window.screenshots.push_back({frame + 1, path});
  window.quitAfterScreenshots = !options.screenshots.empty();
  if (options.windowWidth > 0) {
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fitToDisplay = false;
  }
  window.fps = options.fps;
  eng::DesktopHost host;
  std::string why;
  if (!host.open(window, &why)) {
    std::fprintf(stderr, "zandor: cannot open the game window: %s\n", why.c_str());
    return 1;
  }
  eng::LoopOptions loop;
  loop.engine.seed = options.seed;
  loop.engine.audio = eng::AudioDeviceOptions{eng::AudioOutput::Default};
  loop.engine.services = describeServices(options);
  loop.frameLimit = zandor::frameLimit(options);
  Kelu::ZandorApp app(Kelu::RunPlan{options.autoplay, options.seed, options.levels, options.developer});
  if (options.summary.empty()) return host.run(app, std::move(loop));
  eng::FrameRecord record;
  const auto start = std::chrono::steady_clock::now();
  const int code = host.run(app, std::move(loop), &record);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!writeSummary(options, app.result(), record, wall)) return 1;
  return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Every thread allocates from the one arena: an arena per painter or driver thread keeps its
  // freed pictures and slack resident (about 2 MB of a window run), and steady play allocates
  // nothing on the main thread, so sharing its lock costs no frame time.
  mallopt(M_ARENA_MAX, 1);
#endif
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

#ifdef __EMSCRIPTEN__
  if (!options.headless) return zandor::runWeb(options, describeServices(options));
#else
  if (!options.headless) return runDesktop(options);
#endif

  eng::HeadlessOptions headless;
  headless.frames = zandor::frameLimit(options);
  headless.dt = options.dt;
  headless.seed = options.seed;
  headless.screenshots = options.screenshots;
  headless.drawEveryFrame = options.draw;
  if (options.draw && options.windowWidth > 0) {
    headless.width = options.windowWidth;
    headless.height = options.windowHeight;
  }
  headless.services = describeServices(options);
  if (!loadTouchScript(options, headless.script)) return 2;
  Kelu::ZandorApp app(Kelu::RunPlan{options.autoplay, options.seed, options.levels, options.developer});
  eng::HeadlessHost host(std::move(headless));
  eng::HeadlessReport report;
  const int code = host.run(app, &report);
  if (!options.summary.empty() && !writeSummary(options, app.result(), report.record, report.wallSeconds)) return 1;
  std::printf("zandor: ran %ld frames in %.3f s (median frame %.1f us)\n", report.frames, report.wallSeconds,
              report.medianFrameMicros());
  return code;
}
