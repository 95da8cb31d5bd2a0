/*
 * Checks scripted touch input and the host that runs an app without a window. A script is parsed
 * from text, then applied to a runtime's input ahead of each frame, and the resulting touch phases
 * are read back once the frame has run. The host tests pass in a small app that logs time and
 * random values after each frame, then compare that log with the report the host fills in. A run
 * returns 0 on success and something else when the first scene is unknown.
 */
#include <gtest/gtest.h>

#include "platform/base/input.h"
#include "platform/host/common/app.h"
#include "platform/host/egl/offscreen_context.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/headless/touch_script.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace {
using eng::TouchScript;

TEST(TouchScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 down 1", "line 1: down takes <x> <y> [finger]"},
      {"# ok\nx down 1 2", "line 2: expected a frame number, got 'x'"},
      {"5 jump", "line 1: unknown command 'jump'"},
      {"-1 back", "line 1: frame must be a whole number >= 0"},
      {"1 back 3", "line 1: back takes no arguments"},
      {"1 down 2 3 abc", "line 1: unexpected text after 'down'"},
      {"1 hold 2 3 0", "line 1: hold takes <x> <y> <frames>=1+"},
      {"1 down 2 3 12", "line 1: finger must be 0..9"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TouchScript::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(TouchScript, DrivesTouchPhasesFrameByFrame) {
  std::string error;
  // Lines need not be in frame order. The hold begins at frame 2, stays down through 3 and 4, and
  // ends at frame 5.
  auto script = TouchScript::parse("2 hold 100 200 3  # press for three frames\n1 back\n", &error);
  ASSERT_TRUE(script) << error;
  eng::Runtime rt;
  std::vector<std::string> seen;
  for (long frame = 0; frame < 7; ++frame) {
    script->apply(frame, rt.input());
    rt.frame(1.f / 60.f);
    const eng::Input& in = rt.input();
    std::string s = in.backPressed() ? "B" : "";
    if (in.touchCount() > 0) s += "0123"[static_cast<int>(in.touch(0).phase) % 4];
    // Assigns instead of appending, so an ended touch shows as E alone.
    if (in.touchCount() > 0 && in.touch(0).phase == eng::TouchPhase::Ended) s = "E";
    seen.push_back(s);
  }
  // Began = 0, Stationary = 2, Ended = E
  EXPECT_EQ(seen, (std::vector<std::string>{"", "B", "0", "2", "2", "E", ""}));
}

class CountingApp : public eng::App {
 public:
  void start(eng::Runtime& rt) override {
    rt.scenes().registerScene("Boot", [](eng::Scene&) { eng::Object::create("boot"); });
  }
  std::string firstScene() const override { return "Boot"; }
  void afterFrame(eng::Runtime& rt) override {
    ++frames;
    times.push_back(rt.time().time());
    values.push_back(rt.random().value());
  }
  bool finished(eng::Runtime&) const override { return frames == stopAt; }
  int frames = 0;
  // The frame count never equals -1, so by default only the host's frame limit ends the run.
  int stopAt = -1;
  std::vector<double> times;
  std::vector<float> values;
};

TEST(HeadlessHost, RunsFixedStepsReproduciblyAndStopsWhenTheGameIsDone) {
  eng::HeadlessOptions options;
  options.frames = 30;
  options.dt = 0.05f;
  options.seed = 42;
  CountingApp a, b;
  eng::HeadlessReport report;
  EXPECT_EQ(eng::HeadlessHost(options).run(a, &report), 0);
  EXPECT_EQ(report.frames, 30);
  EXPECT_EQ(report.record.frameMicros.size(), 30u);
  EXPECT_TRUE(report.record.drawCalls.empty()) << "nothing was drawn";
  // 30 steps of 0.05 s give 1.5 s, read after the last frame.
  EXPECT_NEAR(a.times.back(), 1.5, 1e-6);
  eng::HeadlessHost(options).run(b);
  // Exact equality works because both runs share a seed and draw once per frame; one extra draw in
  // either would shift the sequence.
  EXPECT_EQ(a.values, b.values);

  CountingApp early;
  early.stopAt = 5;
  eng::HeadlessReport shortRun;
  eng::HeadlessHost(options).run(early, &shortRun);
  EXPECT_EQ(shortRun.frames, 5);
}

TEST(HeadlessHost, DrawsEveryFrameWhenAskedAndTimesTheDrawing) {
  if (!eng::OffscreenContext::create(8, 8)) GTEST_SKIP() << "no offscreen GL context here";
  eng::HeadlessOptions options;
  options.frames = 12;
  options.width = 64;
  options.height = 48;
  options.drawEveryFrame = true;
  CountingApp app;
  eng::HeadlessReport report;
  ASSERT_EQ(eng::HeadlessHost(options).run(app, &report), 0);
  // Each frame carries the renderer's figures, which only a drawn frame has.
  EXPECT_EQ(report.record.frameMicros.size(), 12u);
  EXPECT_EQ(report.record.drawCalls.size(), 12u);
}

TEST(HeadlessHost, MissingFirstSceneFails) {
  // The inherited start registers only "Boot", so this name has no scene behind it.
  struct Broken : CountingApp {
    std::string firstScene() const override { return "Nowhere"; }
  } app;
  EXPECT_NE(eng::HeadlessHost({}).run(app), 0);
}

}  // namespace
