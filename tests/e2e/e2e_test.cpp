// The real game, headless, from its first scene: the bot or a touch script plays, then the save
// file, the key-value store and the analytics log are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "zandor_app.h"
#include "core/build_settings.h"
#include "data/save_file.h"
#include "data/user_data.h"
#include "gameplay/gameplay.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "gameplay/gameplay.h"
#include "screens/loading_shield.h"
#include "screens/scene_manager.h"
#include "support/temp_folder.h"
#include "platform/services/ad_service.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/storage/data_directory.h"
#include "screens/revive/ui_revive.h"
#include "data/profile.h"
#include "screens/exit/ui_exit.h"
#include "platform/scene/runtime.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes of the encoded save as they are. A file that can't be opened reads
// as an empty string, without an error here.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GameRun : ::testing::Test {
  // Declared before dir, which refers to its path: members are initialised in the order of
  // declaration.
  TempFolder folder{"zandor-e2e"};
  const fs::path& dir = folder.path();
  // The tests write saves and preferences into this folder before a run, and an output stream does
  // not create directories.
  GameRun() { fs::create_directories(dir / "data"); }
  // The variable belongs to the whole process, so leaving it set would point the next test at a
  // deleted asset folder.
  ~GameRun() override { ::unsetenv("ZANDOR_ASSET_DIR"); }

  // The assets of the game with this pattern list in place of the authored one.
  void UsePatterns(const std::string& patternList) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    const fs::path real = ZANDOR_SOURCE_DIR "/assets";
    // Links everything but the pattern list. If that were linked too, the write below would go
    // through the link into the real asset. create_symlink throws on an existing name, so a test
    // can call this once.
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "PatternList.json")
        fs::create_symlink(entry.path(), assets / entry.path().filename());
    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before the game starts.
    std::ofstream(assets / "PatternList.json") << patternList;
    ::setenv("ZANDOR_ASSET_DIR", assets.c_str(), 1);
  }

  // The score of 12 makes a reset visible: a test can tell a score set back to 0 from one that was
  // left alone. The save has to be written before Play, which reads it at the start.
  void SaveAtLevel(int level) {
    Kelu::UserData d = Kelu::UserData::New();
    d.level = level;
    d.score = 12;
    ASSERT_TRUE(Kelu::SaveFile::Write(dir / "data" / "save.dat", d, Kelu::BuildSettings::PASSPHASE));
  }

  // Plays one run on the test's data folder and returns its result. A plan holds whether the bot
  // plays, the seed and the number of levels. The folder is kept between calls, so a second Play
  // goes on from what the first one saved. The observer sees the engine and the frame number while
  // the run goes on, and frames are counted at 60 a second: 60 * 120 is two minutes.
  Kelu::RunResult Play(Kelu::RunPlan plan, long frames, const std::string& script = "",
                       std::function<void(eng::Engine&, long)> observer = nullptr) {
    eng::HeadlessOptions options;
    options.frames = frames;
    options.seed = plan.seed;
    options.services.dataDirectory = dir / "data";  // each run's services are fresh: ads draw anew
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

  // A save that can't be decoded fails the test but still gives a new record, so the caller's
  // checks run on instead of reading an empty result.
  Kelu::UserData Save() {
    auto decoded = Kelu::SaveFile::Decode(ReadAll(dir / "data" / "save.dat"), Kelu::BuildSettings::PASSPHASE);
    EXPECT_TRUE(decoded);
    return decoded ? *decoded : Kelu::UserData::New();
  }
  nlohmann::json Prefs() { return nlohmann::json::parse(ReadAll(dir / "data" / "prefs.json")); }
  // The names of the events sent to one analytics service, in log order. The same event can be
  // logged for several services, so they are told apart by the "service" member.
  std::vector<std::string> Events(const std::string& service = "primary") {
    std::vector<std::string> names;
    std::istringstream lines(ReadAll(dir / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      // With exceptions off, a broken line gives a discarded value, which is not an object and is
      // skipped below.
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
  // Level 1 has 30 layers by the formula checked in TopOfTheRange: 1 * 2 + 28.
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
  // The script has no "up" after the "down", so the slicer is held closed until it meets the wide
  // pipe.
  const Kelu::RunResult r = Play(Kelu::RunPlan{false, 1, 1}, 60 * 30, "150 tap 270 480\n170 down 270 480\n");
  EXPECT_EQ(r.lost, 1);
  EXPECT_EQ(r.won, 0);
  const Kelu::UserData save = Save();
  EXPECT_EQ(save.level, 2);
  // The save started with 12, so 0 shows that losing resets the score while the level stays.
  EXPECT_EQ(save.score, 0);
  const auto events = Events();
  EXPECT_TRUE(Has(events, "level_2_start"));
  EXPECT_TRUE(Has(events, "level_2_failed"));
}

TEST_F(GameRun, TheRatingRequestAtItsLevelShowsThePopupOnceAndIsMarkedThen) {
  // Level 10 is where the request is due.
  SaveAtLevel(10);
  bool shown = false;
  // Latches: once the popup has been seen in a frame, shown stays true after it closes.
  auto watch = [&](eng::Engine&, long) {
    if (Kelu::SceneManager* m = Kelu::SceneManager::Instance())
      for (const auto& p : m->VisiblePopups()) shown = shown || (p && p->id() == Kelu::SceneID::Rate);
  };
  Play(Kelu::RunPlan{false, 1, 0}, 120, "", watch);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Prefs().value("RatingRequestShown", 0), 1);
  // Cleared so that the second run is judged alone. That run finds the mark the first one left in
  // the preferences.
  shown = false;
  Play(Kelu::RunPlan{false, 1, 0}, 120, "", watch);
  EXPECT_FALSE(shown);
}

TEST_F(GameRun, QuittingFromTheExitPopupWritesTheChangeNotYetSaved) {
  SaveAtLevel(3);
  // Rated long ago, so nothing but the exit popup opens over the home screen.
  std::ofstream(dir / "data" / "prefs.json") << "{\"RatingRequestShown\": 1}";
  bool opened = false, quit = false;
  Play(Kelu::RunPlan{false, 1, 0}, 600, "120 back\n", [&](eng::Engine& engine, long) {
    Kelu::SceneManager* m = Kelu::SceneManager::Instance();
    auto* exit = m ? dynamic_cast<Kelu::UIExit*>(m->GetLoadedScene(Kelu::SceneID::Exit)) : nullptr;
    // Waits until the popup is loaded, active and no scene action is under way. In the frames
    // after the quit it does nothing, so the coins are set and Exit is called once.
    if (quit || !exit || !exit->gameObject().activeInHierarchy() || m->CurrentAction()) return;
    opened = true;
    // Changed after the profile's last frame: only the way out can write it.
    Kelu::Profile::Instance()->SetCoinAmount(777);
    exit->Exit();
    // Read straight after the call: Exit has to ask for the quit itself, not in a later frame.
    quit = engine.runtime().quitRequested();
  });
  // Without this, a popup that did not open would show up as a wrong coin count.
  ASSERT_TRUE(opened);
  EXPECT_TRUE(quit);
  EXPECT_EQ(Save().nCoins, 777);
  EXPECT_EQ(Save().level, 3);
}

TEST_F(GameRun, TheSameSeedPlaysTheSameRun) {
  const Kelu::RunResult a = Play(Kelu::RunPlan{true, 11, 1}, 60 * 120);
  // The first run left its progress here. Without a clean folder the second would start from that
  // save and could not match.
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
  // A new player starts with nothing, so the booked changes alone must add up to the balance. The
  // next test starts with 5000 and has to add them.
  EXPECT_EQ(r.coinChanges.Total(), r.coins);
}

TEST_F(GameRun, ARichPlayerSpendsInTheShopAndOnTheCompleteScreenAndEveryCoinIsBooked) {
  Kelu::UserData start = Kelu::UserData::New();
  start.nCoins = 5000;
  ASSERT_TRUE(Kelu::SaveFile::Write(dir / "data" / "save.dat", start, Kelu::BuildSettings::PASSPHASE));
  const Kelu::RunResult r = Play(Kelu::RunPlan{true, 6, 3}, 60 * 600);
  ASSERT_EQ(r.won, 3);
  using Kelu::CoinSource;
  // Income is booked as positive and spending as negative, so the sum over the sources is the
  // change in the balance.
  EXPECT_GT(r.coinChanges.Of(CoinSource::BoxSold), 0);
  EXPECT_LT(r.coinChanges.Of(CoinSource::ShopPurchase), 0);
  EXPECT_LT(r.coinChanges.Of(CoinSource::CompleteUnlock), 0);
  // A coin change without a source of its own would land here, so 0 means that all of them were
  // named.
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
  // Hold into the wide pipe, then take the revive offer the way its button does; 40 s of play.
  const Kelu::RunResult r =
      Play(Kelu::RunPlan{false, 1, 0}, 60 * 40, "150 tap 270 480\n170 down 270 480\n", [&](eng::Engine&, long) {
        Kelu::Gameplay* g = Kelu::Gameplay::Instance();
        if (!g) return;
        // Keeps the id of the controller that crashed first; 0 stands for "not yet".
        if (g->InLoseState() && !crashedIn) crashedIn = g->instanceId();
        auto* scenes = Kelu::SceneManager::Instance();
        auto* revive = dynamic_cast<Kelu::UIRevive*>(scenes->GetLoadedScene(Kelu::SceneID::Revive));
        // Takes the offer once, and not before the popup is active and the scene manager has
        // finished its current action.
        if (!asked && revive && revive->gameObject().activeInHierarchy() && !scenes->CurrentAction()) {
          asked = true;
          revive->Revive();
        }
        // The level was also in play before the crash, so the play state counts only after the
        // revive was asked for.
        if (asked && g->InPlayState() && !revivedIn) revivedIn = g->instanceId();
      });
  // Must come first: with no crash and no revive both ids would be 0, and the comparison below
  // would pass.
  ASSERT_NE(crashedIn, 0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(revivedIn, crashedIn);  // the same controller plays on: no reload
  // A crash that is revived is not counted as a lost level.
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
        // Adds an id when it differs from the last one, so the list grows by one per new
        // controller, not per frame.
        if (g && (controllers.empty() || controllers.back() != g->instanceId())) controllers.push_back(g->instanceId());
        // A second id means the level was rebuilt; it must also reach play, not just be created.
        if (g && controllers.size() > 1 && g->InPlayState()) rebuiltPlays = true;
        auto* scenes = Kelu::SceneManager::Instance();
        auto* revive = dynamic_cast<Kelu::UIRevive*>(scenes->GetLoadedScene(Kelu::SceneID::Revive));
        if (!asked && revive && revive->gameObject().activeInHierarchy() && !scenes->CurrentAction()) {
          asked = true;
          revive->Revive();
        }
        // The player closes the video at once, then presses back while the loading shield fades.
        eng::DesktopAdOverlay* ad = eng::DesktopAdOverlay::currentOrNull();
        // close() can refuse, so it is tried in each frame until it succeeds, and that frame is
        // kept. The test on adClosedAt comes earlier in the condition, so a closed video is not
        // closed again.
        if (asked && adClosedAt < 0 && ad && ad->isRewardedVideo() && ad->close()) adClosedAt = frame;
        const bool shieldUp = scenes->loadingShield->gameObject().activeSelf();
        // Nine frames later: a video closed in frame 500 gets the back key in frame 509. The delay
        // has to fall within the shield's fade, which is why the shield's state is recorded with
        // it.
        if (adClosedAt >= 0 && !backPressed && frame == adClosedAt + 9) {
          backPressed = true;
          backWhileFading = shieldUp;
          engine.runtime().input().backKey();
        }
        // Overwritten in each frame that gets here, so the last one decides.
        shieldDownAtEnd = !shieldUp;
      });
  // Declining turns the crash into a lost level, unlike the revive in the test above.
  EXPECT_EQ(r.lost, 1);
  ASSERT_GE(adClosedAt, 0);
  // Guards the timing: if the fade became shorter than nine frames, the test would fail here
  // instead of quietly checking something else.
  ASSERT_TRUE(backWhileFading);
  ASSERT_EQ(controllers.size(), 2u);  // the crashed level, and the one rebuilt once
  EXPECT_TRUE(rebuiltPlays);
  EXPECT_TRUE(shieldDownAtEnd);
}

}  // namespace

namespace {

// A save or counter at the top of its range: the bot wins one level from it, and the player keeps
// everything, stopped at the largest value instead of wrapped.
struct TopCase {
  const char* name;
  Kelu::UserData save;
  // Goes into the preferences, not into the save; the won level adds one to it unless it is
  // already at the top.
  int playCount;
  // After the won level.
  int level, coins, playCountAfter;
};

// The best score starts equal to the score, so points won in the level must raise both.
Kelu::UserData Record(int level, int score, int coins, std::vector<Kelu::FruitStack> stacks = {}) {
  Kelu::UserData d = Kelu::UserData::New();
  d.level = level;
  d.score = d.bestScore = score;
  d.nCoins = coins;
  d.stacks = std::move(stacks);
  return d;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TopCase. Failures then show the case's name instead of the bytes of the struct.
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

// The largest 32-bit signed int; adding one to it in int would be undefined behaviour.
constexpr int kMax = 2147483647;

// Takes the helpers and the data folder from GameRun; the tests written for GameRun itself are not
// repeated for each case.
class TopOfTheRange : public GameRun, public ::testing::WithParamInterface<TopCase> {};

TEST_P(TopOfTheRange, AWonLevelKeepsEverythingTheSaveHeld) {
  const TopCase& c = GetParam();
  // Pipes of one width and no obstacles: the bot wins at any level.
  UsePatterns(R"({"patterns": [{"minLevel": 0, "maxLevel": 0, "pipes": [{"radius": 0.5}, {"radius": 0.5}]}]})");
  ASSERT_TRUE(Kelu::SaveFile::Write(dir / "data" / "save.dat", c.save, Kelu::BuildSettings::PASSPHASE));
  // The rating request was answered long ago.
  std::ofstream(dir / "data" / "prefs.json") << "{\"PlayCount\": " << c.playCount << ", \"RatingRequestShown\": 1}";
  int layersToCut = 0;
  const Kelu::RunResult r = Play(Kelu::RunPlan{true, 3, 1}, 60 * 120, "", [&](eng::Engine&, long) {
    // Keeps the largest value seen, as there is no controller in the first frames and the target
    // starts at 0 here.
    if (const Kelu::Gameplay* g = Kelu::Gameplay::Instance()) layersToCut = std::max(layersToCut, g->LayerInLevel());
  });
  ASSERT_EQ(r.won, 1);
  // Two more layers per level, up to 100: level 2 gives 32, and from level 36 on it is 100. The
  // sum is done in 64 bits because twice the top level does not fit an int.
  EXPECT_EQ(layersToCut, std::min(int64_t{c.save.level} * 2 + 28, int64_t{100}));
  const Kelu::UserData save = Save();
  EXPECT_EQ(save.level, c.level);
  // The level's points come on top of the score it started from.
  EXPECT_GE(save.score, c.save.score);
  // Holds whether the score grew or was already stopped at the top.
  EXPECT_EQ(save.bestScore, std::max(save.score, c.save.bestScore));
  EXPECT_EQ(save.nCoins, c.coins);
  EXPECT_EQ(Prefs().value("PlayCount", 0), c.playCountAfter);
  EXPECT_TRUE(Has(Events(), "level_" + std::to_string(c.save.level) + "_complete"));
}

// Each case starts at or just below kMax. Level 1073741810 fits easily, but its target of 2 *
// 1073741810 + 28 is 2147483648, one past the top. The balance of 2147483600 has room for 47
// coins, so selling the box has to stop at kMax. The last argument names the tests after the
// cases, so the names must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Counters, TopOfTheRange,
    ::testing::Values(TopCase{"LevelAtTheTop", Record(kMax, 0, 0), 0, kMax, 0, 1},
                      TopCase{"LevelWhoseLayerTargetPassesTheTop", Record(1073741810, 0, 0), 0, 1073741811, 0, 1},
                      TopCase{"ScoreAtTheTop", Record(2, 2147483600, 0), 0, 3, 0, 1},
                      TopCase{"BalanceAtTheTopSellsAFullBox",
                              Record(2, 0, 2147483600, {{"apple", 1000}, {"apple", 1000}}), 0, 3, kMax, 1},
                      TopCase{"PlayCountAtTheTop", Record(2, 0, 0), kMax, 3, 0, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
