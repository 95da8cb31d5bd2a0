// The real game, headless, from its first scene: the bot or a touch script plays, then the save
// file, the key-value store and the analytics log are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/zandor_app.h"
#include "core/build_settings.h"
#include "data/save_file.h"
#include "data/user_data.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "platform/storage/data_directory.h"
#include "gameplay/gameplay.h"
#include "screens/loading_shield.h"
#include "screens/scene_manager.h"
#include "screens/ui_revive.h"
#include "services/ad_overlay.h"
#include "platform/services/ad_service.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GameRun : ::testing::Test {
  fs::path dir;
  GameRun() {
    dir = fs::temp_directory_path() /
          ("zandor-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    eng::storage::DataDirectory::setOverride(dir / "data");
    eng::AdNetwork::set(nullptr);  // a fresh network: its fill draws start over with every run
  }
  ~GameRun() override {
    eng::storage::DataDirectory::setOverride(std::nullopt);
    ::unsetenv("ZANDOR_ASSET_DIR");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The assets of the game with this pattern list in place of the authored one.
  void UsePatterns(const std::string& patternList) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    const fs::path real = ZANDOR_SOURCE_DIR "/assets";
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "PatternList.json") fs::create_symlink(entry.path(), assets / entry.path().filename());
    std::ofstream(assets / "PatternList.json") << patternList;
    ::setenv("ZANDOR_ASSET_DIR", assets.c_str(), 1);
  }

  void SaveAtLevel(int level) {
    Kelu::UserData d = Kelu::UserData::New();
    d.level = level;
    d.score = 12;
    ASSERT_TRUE(Kelu::SaveFile::Write(dir / "data" / "save.dat", d, Kelu::BuildSettings::PASSPHASE));
  }

  Kelu::RunResult Play(Kelu::RunPlan plan, long frames, const std::string& script = "",
                       std::function<void(eng::Engine&, long)> observer = nullptr) {
    eng::HeadlessOptions options;
    options.frames = frames;
    options.seed = plan.seed;
    if (!script.empty()) {
      std::string error;
      options.script = eng::TouchScript::parse(script, &error);
      EXPECT_TRUE(options.script) << error;
    }
    Kelu::ZandorApp app(plan);
    eng::HeadlessHost host(options);
    if (observer) host.setFrameObserver(observer);
    EXPECT_EQ(host.run(app), 0);
    return app.result();
  }

  Kelu::UserData Save() {
    auto decoded = Kelu::SaveFile::Decode(ReadAll(dir / "data" / "save.dat"), Kelu::BuildSettings::PASSPHASE);
    EXPECT_TRUE(decoded);
    return decoded ? *decoded : Kelu::UserData::New();
  }
  nlohmann::json Prefs() { return nlohmann::json::parse(ReadAll(dir / "data" / "prefs.json")); }
  std::vector<std::string> Events(const std::string& service = "primary") {
    std::vector<std::string> names;
    std::istringstream lines(ReadAll(dir / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("service", "") == service && j.contains("name") && j["name"].is_string())
        names.push_back(j["name"]);
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& name) {
    return std::find(v.begin(), v.end(), name) != v.end();
  }
};

TEST_F(GameRun, TheBotWinsLevelOneAndTheProgressIsKept) {
  const Kelu::RunResult r = Play(Kelu::RunPlan{true, 3, 1}, 60 * 120);
  ASSERT_EQ(r.won, 1);
  EXPECT_EQ(r.lost, 0);
  EXPECT_EQ(r.level, 2);
  const Kelu::UserData save = Save();
  EXPECT_EQ(save.level, 2);
  EXPECT_GT(save.score, 30);  // every cut scores at least one point
  EXPECT_EQ(save.bestScore, save.score);
  EXPECT_EQ(Prefs().value("PlayCount", 0), 1);
  const auto events = Events();
  EXPECT_TRUE(Has(events, "level_1_start"));
  EXPECT_TRUE(Has(events, "level_1_complete"));
  EXPECT_FALSE(Has(events, "level_1_failed"));
  EXPECT_TRUE(Has(Events("social"), "level_1_complete"));
}

TEST_F(GameRun, HoldingIntoAWiderPipeCrashesTheSlicer) {
  // A slim pipe, then a wide one: a hold that never lets go is too tight when it gets there.
  UsePatterns(R"({"patterns": [{"minLevel": 0, "maxLevel": 0, "pipes": [
      {"radius": 0.4}, {"radius": 0.6}, {"radius": 0.6}, {"radius": 0.6}]}]})");
  SaveAtLevel(2);
  const Kelu::RunResult r = Play(Kelu::RunPlan{false, 1, 1}, 60 * 30, "150 tap 270 480\n170 down 270 480\n");
  EXPECT_EQ(r.lost, 1);
  EXPECT_EQ(r.won, 0);
  const Kelu::UserData save = Save();
  EXPECT_EQ(save.level, 2);
  EXPECT_EQ(save.score, 0);
  const auto events = Events();
  EXPECT_TRUE(Has(events, "level_2_start"));
  EXPECT_TRUE(Has(events, "level_2_failed"));
}

TEST_F(GameRun, TheSameSeedPlaysTheSameRun) {
  const Kelu::RunResult a = Play(Kelu::RunPlan{true, 11, 1}, 60 * 120);
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  const Kelu::RunResult b = Play(Kelu::RunPlan{true, 11, 1}, 60 * 120);
  EXPECT_EQ(a.won, b.won);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.bestScore, b.bestScore);
}

}  // namespace

namespace {

TEST_F(GameRun, ThreeWonLevelsFillAndSellTheBox) {
  const Kelu::RunResult r = Play(Kelu::RunPlan{true, 1, 3}, 60 * 600);
  ASSERT_EQ(r.won, 3);
  const Kelu::UserData save = Save();
  EXPECT_EQ(save.level, 4);
  EXPECT_GT(save.nCoins, 0);  // the box was sold
  EXPECT_EQ(save.nCoins, r.coins);
  EXPECT_TRUE(save.stacks.empty());
  EXPECT_TRUE(Has(Events(), "level_3_complete"));
  EXPECT_EQ(r.coinChanges.Total(), r.coins);
}

TEST_F(GameRun, ARichPlayerSpendsInTheShopAndOnTheCompleteScreenAndEveryCoinIsBooked) {
  Kelu::UserData start = Kelu::UserData::New();
  start.nCoins = 5000;
  ASSERT_TRUE(Kelu::SaveFile::Write(dir / "data" / "save.dat", start, Kelu::BuildSettings::PASSPHASE));
  const Kelu::RunResult r = Play(Kelu::RunPlan{true, 6, 3}, 60 * 600);
  ASSERT_EQ(r.won, 3);
  using Kelu::CoinSource;
  EXPECT_GT(r.coinChanges.Of(CoinSource::BoxSold), 0);
  EXPECT_LT(r.coinChanges.Of(CoinSource::ShopPurchase), 0);
  EXPECT_LT(r.coinChanges.Of(CoinSource::CompleteUnlock), 0);
  EXPECT_EQ(r.coinChanges.Of(CoinSource::Other), 0);
  EXPECT_EQ(start.nCoins + r.coinChanges.Total(), r.coins);
  EXPECT_EQ(Save().nCoins, r.coins);
}

TEST_F(GameRun, ACrashFollowedByAWatchedVideoContinuesTheSameLevel) {
  UsePatterns(R"({"patterns": [{"minLevel": 0, "maxLevel": 0, "pipes": [
      {"radius": 0.4}, {"radius": 0.6}, {"radius": 0.6}, {"radius": 0.6}]}]})");
  SaveAtLevel(2);
  int crashedIn = 0, revivedIn = 0;
  bool asked = false;
  // Hold into the wide pipe, then take the revive offer the way its button does.
  const Kelu::RunResult r = Play(Kelu::RunPlan{false, 1, 1}, 60 * 40, "150 tap 270 480\n170 down 270 480\n",
                                 [&](eng::Engine&, long) {
                                   Kelu::Gameplay* g = Kelu::Gameplay::Instance();
                                   if (!g) return;
                                   if (g->InLoseState() && !crashedIn) crashedIn = g->instanceId();
                                   auto* scenes = Kelu::SceneManager::Instance();
                                   auto* revive = dynamic_cast<Kelu::UIRevive*>(scenes->GetLoadedScene(Kelu::SceneID::Revive));
                                   if (!asked && revive && revive->gameObject().activeInHierarchy() && !scenes->CurrentAction()) {
                                     asked = true;
                                     revive->Revive();
                                   }
                                   if (asked && g->InPlayState() && !revivedIn) revivedIn = g->instanceId();
                                 });
  ASSERT_NE(crashedIn, 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(revivedIn, crashedIn);  // the same controller plays on: no reload
  EXPECT_EQ(r.lost, 0);
  EXPECT_TRUE(Has(Events(), "level_2_revive"));
  EXPECT_TRUE(Has(Events(), "ad_rw_watched"));
}

TEST_F(GameRun, DecliningTheReviveRightAfterAClosedVideoStillRebuildsTheLevel) {
  UsePatterns(R"({"patterns": [{"minLevel": 0, "maxLevel": 0, "pipes": [
      {"radius": 0.4}, {"radius": 0.6}, {"radius": 0.6}, {"radius": 0.6}]}]})");
  SaveAtLevel(2);
  std::vector<int> controllers;  // every gameplay controller of the run, in order
  bool asked = false;
  long adClosedAt = -1;
  bool backPressed = false;
  bool backWhileFading = false;
  bool shieldDownAtEnd = false;
  bool rebuiltPlays = false;
  const Kelu::RunResult r = Play(
      Kelu::RunPlan{false, 1, 0}, 60 * 20, "150 tap 270 480\n170 down 270 480\n", [&](eng::Engine& engine, long frame) {
        Kelu::Gameplay* g = Kelu::Gameplay::Instance();
        if (g && (controllers.empty() || controllers.back() != g->instanceId())) controllers.push_back(g->instanceId());
        if (g && controllers.size() > 1 && g->InPlayState()) rebuiltPlays = true;
        auto* scenes = Kelu::SceneManager::Instance();
        auto* revive = dynamic_cast<Kelu::UIRevive*>(scenes->GetLoadedScene(Kelu::SceneID::Revive));
        if (!asked && revive && revive->gameObject().activeInHierarchy() && !scenes->CurrentAction()) {
          asked = true;
          revive->Revive();
        }
        // The player closes the video at once, then presses back while the loading shield fades.
        Kelu::AdOverlay* ad = Kelu::AdOverlay::Exists() ? Kelu::AdOverlay::Instance() : nullptr;
        if (asked && adClosedAt < 0 && ad && ad->IsRewardedVideo() && ad->Close()) adClosedAt = frame;
        const bool shieldUp = scenes->loadingShield->gameObject().activeSelf();
        if (adClosedAt >= 0 && !backPressed && frame == adClosedAt + 9) {
          backPressed = true;
          backWhileFading = shieldUp;
          engine.runtime().input().backKey();
        }
        shieldDownAtEnd = !shieldUp;
      });
  EXPECT_EQ(r.lost, 1);
  ASSERT_GE(adClosedAt, 0);
  ASSERT_TRUE(backWhileFading);
  ASSERT_EQ(controllers.size(), 2u);  // the crashed level, and the one rebuilt once
  EXPECT_TRUE(rebuiltPlays);
  EXPECT_TRUE(shieldDownAtEnd);
}

}  // namespace
