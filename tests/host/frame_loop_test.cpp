// The shared frame loop as each host runs it: a run ends when the app says it is finished, and a
// frame limit that stops a run with a goal first says so and fails.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "options.h"
#include "platform/host/common/app.h"
#include "platform/host/common/frame_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/scene/runtime.h"
#include "support/log_capture.h"
#if ZANDOR_HAVE_DESKTOP_HOST
#include "platform/host/sdl/desktop_host.h"
#endif

namespace {

// An app that plays `levels` levels of `levelFrames` frames each; without levels it has no goal
// and plays on.
class LevelsApp : public eng::App {
 public:
  LevelsApp(int levels, long levelFrames) : levels_(levels), levelFrames_(levelFrames) {}
  void start(eng::Runtime& runtime) override {
    runtime.scenes().registerScene("Empty", [](eng::Scene&) {});
  }
  std::string firstScene() const override { return "Empty"; }
  void afterFrame(eng::Runtime&) override { ++frames; }
  bool finished(eng::Runtime&) const override { return levels_ > 0 && frames >= levels_ * levelFrames_; }
  bool hasGoal() const override { return levels_ > 0; }
  void stop(eng::Runtime&) override { ++stops; }

  long frames = 0;
  int stops = 0;

 private:
  int levels_;
  long levelFrames_;
};

constexpr float kFrame = 1.f / 60.f;
constexpr long kSafetyLimit = 100;  // so that a loop that never asks the app still ends

struct Ran {
  const char* notHere;  // why the host cannot run here; null when it ran
  int code;
};

Ran Headless(eng::App& app, long frameLimit) {
  eng::HeadlessOptions options;
  options.frames = frameLimit;
  options.dt = kFrame;
  return {nullptr, eng::HeadlessHost(options).run(app)};
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDOR_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZANDOR_UNDER_ASAN 1
#endif

#if ZANDOR_HAVE_DESKTOP_HOST
// The window on SDL's offscreen video driver: a real GL context, and no display.
Ran Window(eng::App& app, long frameLimit) {
#if ZANDOR_UNDER_ASAN
  // SDL unloads the software GL driver on its way out, and the driver's buffers then count as leaks.
  return {"the GL driver's unload reads as a leak under the address sanitizer", 0};
#endif
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::DesktopHost host;
  eng::WindowOptions window;
  window.width = 90;
  window.height = 160;
  window.vsync = false;
  window.maxFps = 0;
  std::string why;
  if (!host.open(window, &why)) return {"no window can open here", 0};
  eng::LoopOptions loop;
  loop.frameLimit = frameLimit;
  return {nullptr, host.run(app, loop)};
}
#endif

struct HostCase {
  const char* name;
  std::function<Ran(eng::App&, long)> run;
  friend void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }
};

const HostCase kHosts[] = {
    {"Headless", Headless},
#if ZANDOR_HAVE_DESKTOP_HOST
    {"Window", Window},
#endif
};

class EveryHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(EveryHost, StopsAfterTheFrameInWhichTheAppHasFinished) {
  LogCapture log;
  LevelsApp app(1, 3);
  const Ran ran = GetParam().run(app, kSafetyLimit);
  if (ran.notHere) GTEST_SKIP() << ran.notHere;
  EXPECT_EQ(ran.code, eng::FrameLoop::kExitOk);
  EXPECT_EQ(app.frames, 3);
  EXPECT_EQ(app.stops, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryHost, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's command line through the headless host, with levels of a minute each at 60 Hz.
TEST(RunLimits, LevelsAlonePlayEveryLevelAndACapThatEndsARunEarlySaysSoAndFails) {
  struct Case {
    std::vector<std::string> args;
    long frames;
    int code;
    bool cutShort;
  };
  constexpr long kLevel = 60 * 60;
  const Case cases[] = {
      {{"--headless", "--levels", "40"}, 40 * kLevel, eng::FrameLoop::kExitOk, false},  // 40 minutes of play
      {{"--headless", "--levels", "40", "--frames", "600"}, 600, eng::FrameLoop::kExitCutShort, true},
      {{"--headless", "--frames", "600"}, 600, eng::FrameLoop::kExitOk, false},  // no goal: the limit is the end
      {{"--headless"}, 600, eng::FrameLoop::kExitOk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto parsed = zandor::parseOptions(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    LogCapture log;
    LevelsApp app(parsed.options->levels, kLevel);
    EXPECT_EQ(Headless(app, zandor::frameLimit(*parsed.options)).code, c.code);
    EXPECT_EQ(app.frames, c.frames);
    const std::string said = "error: The run was cut short: it reached its limit of 600 frames before it was finished";
    EXPECT_EQ(log.count(said), c.cutShort ? 1 : 0);
  }
}

}  // namespace
