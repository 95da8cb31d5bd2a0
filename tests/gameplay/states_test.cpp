/*
 * Plays win, loss, revive, pause and the rating request on a started play field, then runs the
 * state manager alone with logging states. The fixture registers marker scenes first and starts
 * the field after, so a state's request to open a screen shows up as a loaded scene. Tests call
 * the gameplay directly, check what changed before a frame has run, and then step the clock until
 * the delayed effects arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/config.h"
#include "data/statistics.h"
#include "gameplay/game_states.h"
#include "platform/physics/colliders.h"
#include "play_field.h"
#include "screens/scene.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::SceneID;

// Stands in for the screens the states open, so a test can see when they do.
struct Marker : Kelu::Scene {};

struct StatesTest : PlayField {
  Gameplay* g = nullptr;
  // Read in SetUp, so a derived fixture has to change it in its constructor.
  bool withRatePopup = true;  // whether the build has the rating popup
  void SetUp() override {
    for (const char* name : {"Complete", "Revive", "Rate"})
      if (withRatePopup || std::string(name) != "Rate")
        rt().scenes().registerScene(name, [](eng::Scene&) { eng::Object::create("marker")->addComponent<Marker>(); });
    g = Start({Pattern({Plain(0.5f), Plain(0.5f), Plain(0.5f)})});
    ASSERT_NE(g, nullptr);
  }
  bool Opened(SceneID id) { return Kelu::SceneManager::Instance()->GetLoadedScene(id) != nullptr; }
  // Runs frames until `done` or `limit` seconds; returns the seconds it took.
  template <class F>
  float RunUntil(F done, float limit) {
    // The condition is tested before the first frame, so one already true gives 0. On a timeout
    // the result is about `limit`, which the callers' narrow tolerance then rejects.
    float t = 0.f;
    while (!done() && t < limit) {
      Frame(0.01f);
      t += 0.01f;
    }
    return t;
  }
};

TEST_F(StatesTest, WinningRaisesTheLevelStoresTheScoreAndOpensCompleteAfterTwoSeconds) {
  ASSERT_TRUE(g->InPlayState());
  g->SetScore(42);
  const int level = Kelu::Profile::Instance()->Level();
  // Start from the released width, so that the shrink to 1 checked below is a real change.
  g->GetSlicer()->transform().setLocalScale(glm::vec3(1.3f));
  g->Win();
  // No frame has run since the win: the level, score and play count are stored by the call itself,
  // not by the two-second delay.
  EXPECT_TRUE(g->InWinState());
  EXPECT_EQ(Kelu::Profile::Instance()->Level(), level + 1);
  EXPECT_EQ(Kelu::Profile::Instance()->Score(), 42);
  EXPECT_EQ(Kelu::Statistics::Instance()->PlayCount(), 1);
  const float opened = RunUntil([&] { return Opened(SceneID::Complete); }, 5.f);
  EXPECT_NEAR(opened, 2.f, 0.05f);
  EXPECT_NEAR(g->GetSlicer()->transform().localScale().x, 1.f, 1e-4f);
  // The slowdown may outlast the opening of the screen, so it gets its own wait.
  RunUntil([&] { return g->Speed() == 0.f; }, 5.f);
  EXPECT_FLOAT_EQ(g->Speed(), 0.f);
}

TEST_F(StatesTest, LosingZeroesTheScoreAndOffersTheReviveAfterOneAndAHalfSeconds) {
  // A nonzero stored score makes the reset visible.
  Kelu::Profile::Instance()->SetScore(99);
  g->Lose();
  EXPECT_TRUE(g->InLoseState());
  EXPECT_EQ(Kelu::Profile::Instance()->Score(), 0);
  EXPECT_FALSE(g->GetSlicer()->Alive());
  g->Lose();  // a second loss while losing changes nothing, nor is it reported again
  const auto& events = Kelu::Analytics::Instance()->primaryEvents;
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "level_1_failed"; }), 1);
  const float opened = RunUntil([&] { return Opened(SceneID::Revive); }, 5.f);
  EXPECT_NEAR(opened, 1.5f, 0.05f);
}

TEST_F(StatesTest, ReviveContinuesTheSameLevelWithTheComboReset) {
  // The run's own score is separate from the profile's: losing zeroes the stored one, yet these 7
  // points survive the revive.
  g->SetScore(7);
  g->GetLevel()->SetComboCount(3);
  g->Lose();
  g->Revive();
  EXPECT_TRUE(g->InPlayState());
  EXPECT_TRUE(g->GetSlicer()->Alive());
  EXPECT_EQ(g->Score(), 7);
  EXPECT_EQ(g->GetLevel()->ComboCount(), 1);
  EXPECT_FALSE(g->Touched());
}

TEST_F(StatesTest, PauseStopsTheCameraAndInputUntilResumed) {
  g->Pause();
  const float y = g->cameraObject->transform().position().y;
  // The finger stays down through the pause, and must not count as a touch while paused.
  Hold();
  Frames(10);
  EXPECT_FLOAT_EQ(g->cameraObject->transform().position().y, y);
  EXPECT_FALSE(g->Touched());
  g->Resume();
  Frames(2);
  EXPECT_LT(g->cameraObject->transform().position().y, y);
}

TEST(StateMachine, ChangingToTheCurrentStateIsANoOpAndEnterMayChangeAgain) {
  struct Probe : Kelu::GameState {
    Probe(Gameplay& owner, std::vector<std::string>& log, std::string name, Kelu::GameStateManager* m = nullptr,
          Kelu::GameState* next = nullptr)
        : GameState(owner), log(log), name(std::move(name)), manager(m), next(next) {}
    void Enter() override {
      log.push_back(name + ".enter");
      // Changes state from inside Enter, before this state's own Enter has returned.
      if (manager) manager->ChangeState(next);
      log.push_back(name + ".entered");
    }
    void Exit() override { log.push_back(name + ".exit"); }
    std::vector<std::string>& log;
    std::string name;
    Kelu::GameStateManager* manager;
    Kelu::GameState* next;
  };
  std::vector<std::string> log;
  Gameplay owner;  // the states' controller; never attached, never started
  Kelu::GameStateManager m;
  Probe play(owner, log, "play");
  Probe init(owner, log, "init", &m, &play);
  m.ChangeState(&init);
  // "init.exit" comes before "init.entered" because the manager already holds init as current when
  // it calls Enter; the nested change runs in full, then init's Enter finishes last.
  EXPECT_EQ(log, (std::vector<std::string>{"init.enter", "init.exit", "play.enter", "play.entered", "init.entered"}));
  log.clear();
  // An empty log here also shows that the outer change did not put init back as current after the
  // nested one.
  m.ChangeState(&play);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(m.State(), &play);
}

TEST_F(StatesTest, TheRatingPopupOpensOncePerInstallAtTheThreshold) {
  // Level 10 reaches the default threshold; the flag is then saved.
  EXPECT_FALSE(Opened(SceneID::Rate));
  EXPECT_FALSE(Kelu::Statistics::Instance()->RatingRequestShown());
  Kelu::Profile::Instance()->SetLevel(10);
  // The field started below the threshold, so it is loaded again for the new level to be
  // considered.
  Kelu::SceneManager::Instance()->ReloadScene(SceneID::Gameplay);
  Frames(5);
  EXPECT_TRUE(Opened(SceneID::Rate));
  EXPECT_TRUE(Kelu::Statistics::Instance()->RatingRequestShown());
}

// Without the popup in the build nothing is shown, so the request is not spent.
struct NoRatePopupTest : StatesTest {
  // Runs before SetUp, which then leaves the "Rate" scene unregistered.
  NoRatePopupTest() { withRatePopup = false; }
};

TEST_F(NoRatePopupTest, TheRatingRequestStaysUnmarkedWhenNoPopupCanAppear) {
  Kelu::Profile::Instance()->SetLevel(10);
  Kelu::SceneManager::Instance()->ReloadScene(SceneID::Gameplay);
  Frames(5);
  EXPECT_FALSE(Opened(SceneID::Rate));
  EXPECT_FALSE(Kelu::Statistics::Instance()->RatingRequestShown());
}

}  // namespace
