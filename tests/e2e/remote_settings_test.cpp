// The real game, headless, with its remote settings served over HTTP by a server in this process.
// Headless frames run far ahead of real time, yet the served values must shape the run from its
// start, and the same seed and values must always give the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "zandor_app.h"
#include "data/config.h"
#include "gameplay/gameplay.h"
#include "net/local_http_server.h"
#include "platform/host/headless/headless_host.h"
#include "platform/services/desktop_remote_config.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kServed = R"({"interstitial_capping_time": 44.5, "games_for_rating": 1, "reward_multiplier": 3})";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// How one run went, and the settings the level controller found when it first appeared.
struct Played {
  Kelu::RunResult result;
  long firstPlayFrame = -1;
  bool initialized = false;
  float cappingTime = 0.f;
  int gamesForRating = 0;
  int rewardMultiplier = 0;
  std::string fsCapping;  // the last value of the "fs_capping" user property, empty when never set
  std::string analytics;  // analytics.jsonl as written
  int ratingRequestShown = 0;
  double longestFrameSeconds = 0.0;  // the frame that waited for the answer, if any
};

class RemoteSettingsRun : public ::testing::Test {
 protected:
  RemoteSettingsRun() {
    server.route("/served", {200, kServed});
    server.route("/slow", {200, "", true});
    refusedUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config";
  }

  // One run from a fresh data folder, with the remote settings fetched from `url`.
  Played Play(const std::string& url, double timeoutSeconds, Kelu::RunPlan plan, long frames) {
    const fs::path data = dir / ("run" + std::to_string(runs++));
    fs::create_directories(data);
    Played run;
    eng::HeadlessOptions options;
    options.frames = frames;
    options.seed = plan.seed;
    options.services.dataDirectory = data;
    options.services.remoteConfig =
        std::make_shared<eng::DesktopRemoteConfig>(eng::DesktopRemoteConfig::Behaviour{url, timeoutSeconds});
    Kelu::ZandorApp app(plan);
    eng::HeadlessHost host(options);
    host.setFrameObserver([&](eng::Engine&, long frame) {
      if (run.firstPlayFrame >= 0 || !Kelu::Gameplay::Instance()) return;
      const Kelu::Config* config = Kelu::Config::Instance();
      run.firstPlayFrame = frame;
      run.initialized = config->Initialized;
      run.cappingTime = config->InterstitialCappingTime;
      run.gamesForRating = config->GamesForRating;
      run.rewardMultiplier = config->RewardMultiplier;
    });
    eng::HeadlessReport report;
    EXPECT_EQ(host.run(app, &report), 0);
    run.result = app.result();
    for (double micros : report.record.frameMicros)
      run.longestFrameSeconds = std::max(run.longestFrameSeconds, micros / 1e6);
    run.analytics = ReadAll(data / "analytics.jsonl");
    std::istringstream lines(run.analytics);
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("user_property") && j["user_property"].contains("fs_capping"))
        run.fsCapping = j["user_property"]["fs_capping"];
    }
    const auto prefs = nlohmann::json::parse(ReadAll(data / "prefs.json"), nullptr, false);
    if (prefs.is_object()) run.ratingRequestShown = prefs.value("RatingRequestShown", 0);
    return run;
  }

  LocalHttpServer server;
  std::string refusedUrl;
  TempFolder folder{"zandor-remote"};
  const fs::path& dir = folder.path();
  int runs = 0;
};

TEST_F(RemoteSettingsRun, TheLevelStartsOnTheServedValuesOrOnTheDefaultsAtTheSameFrame) {
  struct Case {
    const char* name;
    std::string url;
    float cappingTime;
    int gamesForRating;
    int rewardMultiplier;
    const char* fsCapping;
    int ratingRequestShown;  // the first level asks for a rating only with a threshold of 1
    double minWait;          // a silent server is waited for, in real time, up to the time-out
  };
  constexpr double kTimeout = 0.3;
  const Case cases[] = {
      {"served", server.url("/served"), 44.5f, 1, 3, "44", 1, 0.0},
      {"no answer within the time-out", server.url("/slow"), 60.f, 10, 2, "60", 0, kTimeout},
      {"nothing listens", refusedUrl, 60.f, 10, 2, "60", 0, 0.0},
  };
  long playFrame = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played run = Play(c.url, kTimeout, Kelu::RunPlan{false, 5, 0}, 120);
    ASSERT_GE(run.firstPlayFrame, 0) << "the level never started";
    if (playFrame < 0) playFrame = run.firstPlayFrame;
    EXPECT_EQ(run.firstPlayFrame, playFrame) << "the start must not depend on the server";
    EXPECT_TRUE(run.initialized);
    EXPECT_FLOAT_EQ(run.cappingTime, c.cappingTime);
    EXPECT_EQ(run.gamesForRating, c.gamesForRating);
    EXPECT_EQ(run.rewardMultiplier, c.rewardMultiplier);
    EXPECT_EQ(run.fsCapping, c.fsCapping);
    EXPECT_EQ(run.ratingRequestShown, c.ratingRequestShown);
    // The transfer's own clock may end the wait a hair before ours reads the full time-out.
    EXPECT_GE(run.longestFrameSeconds, c.minWait * 0.9);
    // Bounded by the configured time-out, far below the default one.
    EXPECT_LT(run.longestFrameSeconds, eng::DesktopRemoteConfig::kDefaultTimeoutSeconds);
  }
}

TEST_F(RemoteSettingsRun, TheSameSeedAndServedValuesPlayTheSameRun) {
  const Kelu::RunPlan plan{true, 11, 1};
  const Played a = Play(server.url("/served"), 5.0, plan, 60 * 120);
  const Played b = Play(server.url("/served"), 5.0, plan, 60 * 120);
  EXPECT_EQ(a.fsCapping, "44");
  EXPECT_EQ(a.result.won + a.result.lost, 1);
  EXPECT_EQ(a.result.won, b.result.won);
  EXPECT_EQ(a.result.lost, b.result.lost);
  EXPECT_EQ(a.result.level, b.result.level);
  EXPECT_EQ(a.result.score, b.result.score);
  EXPECT_EQ(a.result.coins, b.result.coins);
  EXPECT_EQ(a.firstPlayFrame, b.firstPlayFrame);
  EXPECT_EQ(a.analytics, b.analytics);  // every event and property, with its game time
}

}  // namespace
