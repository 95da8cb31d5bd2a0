// Full-screen scenes through the request queue: opening, closing, preloading, reloading, the
// back key, missing assets.
#include "screens_fixture.h"
#include "support/log_capture.h"

namespace screenstest {
namespace {

using Kelu::SceneOpenType;
using ActionType = SceneManager::ActionType;

// A request that ends in the frame it starts still uses up that frame: the repeated Home is
// dropped in the first, SlicerShop asks for its asset in the second, and its Init runs in the
// third.
TEST_F(ScreensTest, OpeningAVisibleSceneChangesNothingAndTheNextRequestStartsTheFrameAfter) {
  manager->OpenScene(SceneID::Home);
  settle();
  journal.clear();

  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::SlicerShop);
  frame();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_EQ(manager->QueuedCount(), 1u);
  // Neither Init nor an animation runs for a scene that is already visible, and its asset is not
  // built again.
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(visibleIds(), std::vector<SceneID>{SceneID::Home});
  EXPECT_EQ(builds["Home"], 1);

  frame();
  EXPECT_EQ(manager->QueuedCount(), 0u);
  ASSERT_NE(manager->CurrentAction(), nullptr);
  EXPECT_EQ(manager->CurrentAction()->type, ActionType::OpenScene);
  frame();
  EXPECT_TRUE(journal.has("SlicerShop.Init"));
  EXPECT_EQ(visibleIds(), (std::vector<SceneID>{SceneID::Home, SceneID::SlicerShop}));
}

// Covers both ways of closing: Home survives and is parked, Gameplay has alive = false and is
// destroyed. Complete holds back the end of its entrance so that the request stays open for
// inspection.
TEST_F(ScreensTest, SingleClosesTheOtherScenesOnlyOnceTheNewOneHasLoadedJustBeforeItsInit) {
  manager->OpenScene(SceneID::Gameplay);
  manager->OpenScene(SceneID::Home);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  // A Ref rather than a raw pointer, since the object is destroyed during the test and only a Ref
  // can be asked about it afterwards.
  eng::Ref<Kelu::SceneBase> gameplay = manager->GetLoadedScene(SceneID::Gameplay);
  option("Complete", {.autoIn = false});
  journal.clear();

  manager->OpenScene(SceneID::Complete, true, SceneOpenType::Single);
  frame();  // the load has been asked for; nothing is closed yet
  EXPECT_EQ(visibleIds(), (std::vector<SceneID>{SceneID::Gameplay, SceneID::Home}));
  EXPECT_TRUE(active(home));
  EXPECT_TRUE(gameplay);

  frame();
  ProbeScene* complete = screen(SceneID::Complete);
  ASSERT_NE(complete, nullptr);
  // Order of calls: the new screen came alive, the old ones were closed, then its Init.
  const int awake = journal.indexOf("Complete.awake");
  const int homeParked = journal.indexOf("Home.onDisable");
  const int init = journal.indexOf("Complete.Init");
  // indexOf() gives -1 for a missing line. With awake known to be at least 0, the two comparisons
  // below also prove that the other two lines exist.
  ASSERT_GE(awake, 0);
  EXPECT_LT(awake, homeParked);
  EXPECT_LT(homeParked, init);
  EXPECT_EQ(journal.indexOf("Complete.AnimateIn"), init + 1);
  EXPECT_FALSE(journal.has("Home.AnimateOut"));
  EXPECT_FALSE(journal.has("Gameplay.AnimateOut"));
  EXPECT_TRUE(parked(home));
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Home), home);
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Gameplay), nullptr);
  EXPECT_FALSE(gameplay);  // destroyed at the end of that frame
  EXPECT_EQ(visibleIds(), std::vector<SceneID>{SceneID::Complete});
  EXPECT_EQ(std::any_cast<bool>(complete->lastData), true);
  EXPECT_NE(manager->CurrentAction(), nullptr);  // until its entrance is over
  // Ends the request within the call; no further frame is needed.
  complete->FinishIn();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
}

// With the screen already loaded there is no wait for an asset, so closing the others, showing the
// new one and its Init all fall into one frame. The checks sit inside Init because the state
// afterwards would not show the order.
TEST_F(ScreensTest, SingleOfAParkedSceneHasClosedTheOthersWhenItsInitRuns) {
  manager->OpenScene(SceneID::Gameplay);
  manager->OpenScene(SceneID::Home);
  settle();
  manager->PreloadScene(SceneID::Complete);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  ProbeScene* complete = screen(SceneID::Complete);
  ASSERT_NE(complete, nullptr);
  // Without this flag the test would pass if Init never ran, because the checks in the callback
  // would then be skipped.
  bool ran = false;
  complete->onInit = [&] {
    ran = true;
    EXPECT_EQ(manager->GetLoadedScene(SceneID::Gameplay), nullptr);
    EXPECT_TRUE(parked(home));
    EXPECT_EQ(visibleIds(), std::vector<SceneID>{SceneID::Complete});
    EXPECT_EQ(complete->id(), SceneID::Complete);
    EXPECT_EQ(complete->gameObject().parent(), manager->SceneNode());
  };
  manager->OpenScene(SceneID::Complete, {}, SceneOpenType::Single);
  frame();
  EXPECT_TRUE(ran);
}

TEST_F(ScreensTest, RequestsQueuedInOneFrameRunOneAfterTheOther) {
  option("Home", {.autoIn = false});
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::GlobalUI);
  // settle() cannot be used here: Home never reports the end of its entrance, so the request would
  // stay open until settle() gives up after 100 frames and fails. Six frames are more than the
  // load needs.
  run(6);
  ProbeScene* home = screen(SceneID::Home);
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(journal.has("Home.AnimateIn"));
  // A waiting request does not load ahead: its asset is asked for only when its turn comes.
  EXPECT_EQ(builds["GlobalUI"], 0);
  EXPECT_EQ(manager->QueuedCount(), 1u);

  home->FinishIn();
  frame();  // the second request starts and asks for its asset
  EXPECT_EQ(manager->QueuedCount(), 0u);
  EXPECT_EQ(builds["GlobalUI"], 0);
  frame();
  EXPECT_EQ(builds["GlobalUI"], 1);
  EXPECT_LT(journal.indexOf("Home.AnimateIn"), journal.indexOf("GlobalUI.Init"));
  EXPECT_EQ(visibleIds(), (std::vector<SceneID>{SceneID::Home, SceneID::GlobalUI}));
}

// Uses the plain base classes instead of probes, to show that their default animations report
// their own end. Otherwise the first open would block the queue.
TEST_F(ScreensTest, AScreenThatOverridesNothingOpensAndClosesInOneFramePerRequest) {
  scenes().registerScene("SlicerShop", [](eng::Scene&) { eng::Object::create("Shop")->addComponent<Kelu::Scene>(); });
  scenes().registerScene("Settings", [](eng::Scene&) { eng::Object::create("Panel")->addComponent<Kelu::Popup>(); });
  manager->OpenScene(SceneID::SlicerShop);
  manager->CloseScene(SceneID::SlicerShop);
  manager->OpenPopup(SceneID::Settings);
  manager->ClosePopup();

  struct Step {
    std::size_t queued;
    bool busy;
    std::size_t visible;
  };
  // Each open waits one frame for its asset and ends when it arrives; each close ends at once.
  const Step steps[] = {{3, true, 0}, {2, false, 0}, {1, true, 0}, {0, false, 0}};
  // Row two shows two requests meeting in one frame: the asset arrives and ends the open, then the
  // close is taken from the queue (3 to 2) and ends as well, so nothing is visible. Rows three and
  // four repeat this for the popup.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    frame();
    EXPECT_EQ(manager->QueuedCount(), steps[i].queued) << "frame " << i + 1;
    EXPECT_EQ(manager->CurrentAction() != nullptr, steps[i].busy) << "frame " << i + 1;
    EXPECT_EQ(manager->VisibleScenes().size() + manager->VisiblePopups().size(), steps[i].visible);
  }
  // Nothing here sets aliveAfterClose, so being parked rather than destroyed is the default of
  // both classes.
  EXPECT_TRUE(parked(manager->GetLoadedScene(SceneID::SlicerShop)));
  EXPECT_TRUE(parked(manager->GetLoadedScene(SceneID::Settings)));
}

// An unregistered asset ends the request in its first frame. FruitShop takes two, because the
// asset must load before it proves to hold no screen. GameManager fails although an asset of that
// name is registered, since its id maps to "InvalidScene".
TEST_F(ScreensTest, RequestsForAssetsThatCannotGiveAScreenEndWithALogLine) {
  LogCapture log;
  struct Case {
    SceneID id;
    int framesToEnd;
    const char* line;
  };
  const Case cases[] = {
      {SceneID::Revive, 1, "error: [SceneManager] Scene 'Revive' is not a registered scene asset; request ended"},
      {SceneID::FruitShop, 2, "error: [SceneManager] Scene 'FruitShop' holds no screen; request ended"},
      {SceneID::GameManager, 1,
       "error: [SceneManager] Scene 'InvalidScene' is not a registered scene asset; request ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SceneManager::GetSceneName(c.id) + " / " + std::to_string(static_cast<int>(c.id)));
    // Each count must see the lines of its own case only.
    log.lines.clear();
    manager->OpenScene(c.id);
    run(c.framesToEnd);
    EXPECT_EQ(manager->CurrentAction(), nullptr);
    EXPECT_EQ(log.count(c.line), 1) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_EQ(manager->GetLoadedScene(c.id), nullptr);
  }
  EXPECT_NE(scenes().findByName("FruitShop"), nullptr);  // an asset without a screen stays loaded
  // The failed requests must not block the queue, so an ordinary open still has to work after
  // them.
  manager->OpenScene(SceneID::Home);
  settle();
  EXPECT_EQ(visibleIds(), std::vector<SceneID>{SceneID::Home});
}

// Preloading brings the screen to life and puts it straight into the pool, hence onEnable followed
// by onDisable. The id is already set at that point; Init and its data wait for the open.
TEST_F(ScreensTest, PreloadParksTheScreenWithoutInitAndOpeningItLaterLoadsNothing) {
  manager->PreloadScene(SceneID::SlicerShop);
  settle();
  ProbeScene* shop = screen(SceneID::SlicerShop);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(parked(shop));
  EXPECT_EQ(shop->id(), SceneID::SlicerShop);
  EXPECT_EQ(journal.of("SlicerShop"), (std::vector<std::string>{"awake", "onEnable", "onDisable"}));
  EXPECT_TRUE(manager->VisibleScenes().empty());

  journal.clear();
  manager->OpenScene(SceneID::SlicerShop, 7);
  frame();  // a parked screen is ready at once
  EXPECT_EQ(journal.of("SlicerShop"), (std::vector<std::string>{"onEnable", "Init", "AnimateIn"}));
  EXPECT_EQ(std::any_cast<int>(shop->lastData), 7);
  EXPECT_EQ(builds["SlicerShop"], 1);
  EXPECT_EQ(shop->gameObject().parent(), manager->SceneNode());

  // Without an id the request closes the top scene, here the only one.
  manager->CloseScene();
  frame();
  EXPECT_TRUE(journal.has("SlicerShop.AnimateOut"));
  EXPECT_TRUE(parked(shop));
  EXPECT_TRUE(manager->VisibleScenes().empty());
}

// CloseScene() looks only at visible scenes: an open popup is not one, Complete was never loaded,
// and the last call finds the list empty. Each request still takes a frame, so the queue goes 2,
// 1, 0.
TEST_F(ScreensTest, CloseSceneOfAPopupAnUnknownScreenOrAnEmptyListEndsWithoutEffect) {
  manager->OpenPopup(SceneID::Settings);
  settle();
  journal.clear();
  manager->CloseScene(SceneID::Settings);
  manager->CloseScene(SceneID::Complete);
  manager->CloseScene();
  for (std::size_t queued : {2u, 1u, 0u}) {
    frame();
    EXPECT_EQ(manager->QueuedCount(), queued);
    EXPECT_EQ(manager->CurrentAction(), nullptr);
  }
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(active(popup(SceneID::Settings)));
}

TEST_F(ScreensTest, CloseSceneWaitsForTheOutAnimationThenParksOrDestroys) {
  // The fixture leaves Revive unregistered; this must come before the open, which would otherwise
  // fail.
  option("Revive", {.alive = false, .autoOut = false});
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::Revive);
  settle();
  ProbeScene* revive = screen(SceneID::Revive);
  eng::Ref<Kelu::SceneBase> ref(revive);
  manager->CloseScene();  // the top scene
  manager->CloseScene(SceneID::Home);
  run(3);
  // A closing scene leaves the visible list when its out animation starts, though its object stays
  // active until the end. Home's close waits for that end in the queue.
  EXPECT_EQ(visibleIds(), std::vector<SceneID>{SceneID::Home});
  EXPECT_TRUE(active(revive));
  EXPECT_EQ(manager->QueuedCount(), 1u);
  revive->FinishOut();
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Revive), nullptr);
  // One frame does two things: it removes the destroyed Revive and runs the waiting close of Home,
  // whose animation ends at once.
  frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(parked(screen(SceneID::Home)));
  EXPECT_TRUE(manager->VisibleScenes().empty());
}

// Gameplay does not survive closing, so a reload destroys it and builds a new instance, which must
// return to the front of the visible list and of its parent's children rather than to the end. The
// second round reloads a scene that is itself the product of a reload.
TEST_F(ScreensTest, ReloadPutsAFreshGameplaySceneBackAtTheSameIndex) {
  manager->OpenScene(SceneID::Gameplay);
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::GlobalUI);
  settle();
  const std::vector<SceneID> order{SceneID::Gameplay, SceneID::Home, SceneID::GlobalUI};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    eng::Ref<Kelu::SceneBase> old = manager->GetLoadedScene(SceneID::Gameplay);
    manager->ReloadScene(SceneID::Gameplay, round);
    settle();
    auto* fresh = screen<ProbeGameplay>(SceneID::Gameplay);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old);
    // The first open counts as one build, so round 1 gives 2 and round 2 gives 3.
    EXPECT_EQ(builds["Gameplay"], round + 1);
    EXPECT_EQ(visibleIds(), order);
    EXPECT_EQ(manager->VisibleScenes().front().get(), fresh);
    EXPECT_EQ(fresh->gameObject().siblingIndex(), 0);
    // The counter belongs to the instance, so 1 means that the new screen was initialised exactly
    // once.
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_EQ(std::any_cast<int>(fresh->lastData), round);
  }
}

// A scene that outlives closing is neither hidden nor animated by a reload; it only gets Init with
// the new data. SlicerShop is loaded but parked and Complete is not loaded, so both requests end
// without a journal line.
TEST_F(ScreensTest, ReloadOfASurvivingSceneInitsItInPlaceAndOfAHiddenOneDoesNothing) {
  manager->OpenScene(SceneID::Home);
  manager->PreloadScene(SceneID::SlicerShop);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  journal.clear();
  manager->ReloadScene(SceneID::Home, true);
  manager->ReloadScene(SceneID::SlicerShop);
  manager->ReloadScene(SceneID::Complete);
  run(3);
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_EQ(manager->QueuedCount(), 0u);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Home.Init"});
  EXPECT_EQ(screen(SceneID::Home), home);
  EXPECT_TRUE(std::any_cast<bool>(home->lastData));
  EXPECT_EQ(builds["Home"], 1);
}

// The reload closes everything within its own frame and queues one open per scene in the former
// order. Those opens then run like ordinary requests, so Gameplay is built anew while Home comes
// back from the pool as the same instance.
TEST_F(ScreensTest, ReloadScenesBringsEveryVisibleSceneBackThroughTheQueue) {
  manager->OpenScene(SceneID::Gameplay, true);
  manager->OpenScene(SceneID::Home, true);
  manager->OpenScene(SceneID::GlobalUI, true);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  eng::Ref<Kelu::SceneBase> gameplay = manager->GetLoadedScene(SceneID::Gameplay);
  journal.clear();

  manager->ReloadScenes();
  frame();
  EXPECT_TRUE(manager->VisibleScenes().empty());
  EXPECT_EQ(manager->QueuedCount(), 3u);
  EXPECT_TRUE(parked(home));
  settle();
  EXPECT_EQ(visibleIds(), (std::vector<SceneID>{SceneID::Gameplay, SceneID::Home, SceneID::GlobalUI}));
  EXPECT_FALSE(gameplay);
  EXPECT_EQ(screen(SceneID::Home), home);
  EXPECT_EQ(home->inits, 2);
  // The reopening passes no data: the true given to the first open is not kept and handed over
  // again.
  EXPECT_FALSE(home->lastData.has_value());
  EXPECT_FALSE(screen<ProbeGameplay>(SceneID::Gameplay)->lastData.has_value());
  EXPECT_FALSE(journal.has("Home.AnimateOut"));
}

// Unlike CloseScene(), this calls no AnimateOut, so a single frame is enough for all scenes; each
// is then parked or destroyed as its aliveAfterClose says.
TEST_F(ScreensTest, CloseScenesClosesEveryVisibleSceneWithoutAnimation) {
  manager->OpenScene(SceneID::Gameplay);
  manager->OpenScene(SceneID::Home);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  journal.clear();
  manager->CloseScenes();
  frame();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_TRUE(manager->VisibleScenes().empty());
  EXPECT_TRUE(parked(home));
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Gameplay), nullptr);
  EXPECT_FALSE(journal.has("Home.AnimateOut"));
  EXPECT_FALSE(journal.has("Gameplay.AnimateOut"));
}

TEST_F(ScreensTest, LoadMainSceneOpensGameplayThenHomeWithTrue) {
  manager->LoadMainScene();
  // Both opens are queued within the call itself, before any frame has run.
  EXPECT_EQ(manager->QueuedCount(), 2u);
  settle();
  EXPECT_EQ(visibleIds(), (std::vector<SceneID>{SceneID::Gameplay, SceneID::Home}));
  EXPECT_TRUE(std::any_cast<bool>(screen<ProbeGameplay>(SceneID::Gameplay)->lastData));
  EXPECT_TRUE(std::any_cast<bool>(screen(SceneID::Home)->lastData));
}

TEST_F(ScreensTest, TheBackKeyReachesOnlyTheTopPopupElseOnlyTheTopScene) {
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::GlobalUI);
  settle();
  struct Case {
    bool popupOpen;
    const char* reached;
  };
  // The order of the cases matters: the popup opened for the second stays open, so the case
  // without a popup has to come first.
  for (const Case c : {Case{false, "GlobalUI.Back"}, Case{true, "Settings.Back"}}) {
    SCOPED_TRACE(c.reached);
    if (c.popupOpen) {
      manager->OpenPopup(SceneID::Settings);
      settle();
    }
    journal.clear();
    engine.runtime().input().backKey();
    frame();
    // Counting all Back lines shows that the key stops at one receiver; has() alone would miss a
    // second one.
    int backs = 0;
    for (auto& line : journal.lines) backs += line.ends_with(".Back") ? 1 : 0;
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(journal.has(c.reached));
  }
}

// Complete's entrance never ends, which keeps its request open. The scene is already on top of the
// visible list by then, so it gets the key, not Home below it.
TEST_F(ScreensTest, TheBackKeyIsRoutedWhileARequestIsInProgress) {
  option("Complete", {.autoIn = false});
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::Complete);
  run(6);
  ASSERT_NE(manager->CurrentAction(), nullptr);
  journal.clear();
  engine.runtime().input().backKey();
  frame();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Complete.Back"});
}

}  // namespace
}  // namespace screenstest
