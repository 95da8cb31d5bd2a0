// The game's entry point: the window by default, or the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "content/zandor_app.h"
#include "options.h"
#include "platform/host/headless/headless_host.h"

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
  if (!options.headless)
    std::fputs("zandor: the game window is not built yet; running the headless host instead.\n", stdout);

  Kelu::ZandorApp app;
  eng::HeadlessHost host(std::move(headless));
  eng::HeadlessReport report;
  const int code = host.run(app, &report);
  std::printf("zandor: ran %ld frames in %.3f s (median frame %.1f us)\n", report.frames, report.wallSeconds,
              report.medianFrameMicros());
  return code;
}
