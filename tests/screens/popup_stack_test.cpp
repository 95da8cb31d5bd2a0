// The popup stack: one popup shown at a time over the popup shield, the ones below hidden.
#include "screens/scene_shield.h"
#include "screens_fixture.h"
#include "support/log_capture.h"

namespace screenstest {
namespace {

// Adds a view of the popup shield to the shared fixture, read through the manager's own pointer so
// that the tests look at the instance the manager drives.
class PopupStackTest : public ScreensTest {
 protected:
  Kelu::SceneShield& shield() { return *manager->popupShield; }
  // The shield's node stays active while it fades out, so this turns false only at the end of the
  // fade; shieldAlpha() shows how far the fade has come.
  bool shieldUp() { return shield().gameObject().activeSelf(); }
  float shieldAlpha() { return shield().image->alpha(); }
};

TEST_F(PopupStackTest, APopupOverAnotherHidesItAndClosingBringsItBackWithoutInit) {
  manager->OpenScene(SceneID::Home);
  manager->OpenPopup(SceneID::Settings, 1);
  settle();
  // settle() waits for requests, not for the shield's fade. Four frames of 0.125 s give the 0.5 s
  // that bring it to its full 0.8.
  run(4);
  ProbePopup* a = popup(SceneID::Settings);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(shieldUp());
  EXPECT_FLOAT_EQ(shieldAlpha(), 0.8f);

  journal.clear();
  manager->OpenPopup(SceneID::Rate, 2);
  frame();  // A goes out at once and is hidden; B is being loaded
  EXPECT_EQ(journal.of("Settings"), (std::vector<std::string>{"AnimateOut", "onDisable"}));
  // The hidden popup keeps its place in the stack, while the new one joins it only once its asset
  // has loaded.
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Settings});
  settle();
  ProbePopup* b = popup(SceneID::Rate);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(popupIds(), (std::vector<SceneID>{SceneID::Settings, SceneID::Rate}));
  EXPECT_FALSE(active(a));
  // A covered popup is not parked: it is inactive but stays under PopupNode() instead of moving to
  // the pool.
  EXPECT_EQ(a->gameObject().parent(), manager->PopupNode());
  EXPECT_EQ(std::any_cast<int>(b->lastData), 2);
  EXPECT_TRUE(shieldUp());
  EXPECT_FLOAT_EQ(shieldAlpha(), 0.8f);

  journal.clear();
  // Rate is registered with alive = false, so closing destroys it and leaves b dangling. The Ref
  // turns empty instead and can still be tested.
  eng::Ref<Kelu::SceneBase> bRef(b);
  manager->ClosePopup();
  frame();
  EXPECT_EQ(journal.of("Settings"), (std::vector<std::string>{"onEnable", "AnimateIn"}));
  EXPECT_TRUE(journal.has("Rate.AnimateOut"));
  EXPECT_EQ(a->inits, 1);
  EXPECT_TRUE(active(a));
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Settings});
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Rate), nullptr);  // B does not survive closing
  EXPECT_FALSE(bRef);
  run(4);
  EXPECT_TRUE(shieldUp());
  EXPECT_FLOAT_EQ(shieldAlpha(), 0.8f);

  manager->ClosePopup();
  frame();
  EXPECT_TRUE(parked(a));
  EXPECT_TRUE(manager->VisiblePopups().empty());
  EXPECT_TRUE(shieldUp());  // fading
  run(4);
  EXPECT_FALSE(shieldUp());
  EXPECT_FLOAT_EQ(shieldAlpha(), 0.f);
}

// The request runs in two stages. The top popup leaves the stack as soon as its out animation
// starts, while the hidden ones stay listed; when that animation is reported over, they are closed
// too, parked or destroyed by their own aliveAfterClose. Exit has autoOut off so that the test can
// look between the stages.
TEST_F(PopupStackTest, ClosePopupsAnimatesOnlyTheTopAndClosesTheHiddenOnesAtOnce) {
  option("Exit", {.kind = Kind::Popup, .autoOut = false});
  manager->OpenPopup(SceneID::Settings);
  manager->OpenPopup(SceneID::Rate);
  manager->OpenPopup(SceneID::Exit);
  settle();
  ASSERT_EQ(popupIds(), (std::vector<SceneID>{SceneID::Settings, SceneID::Rate, SceneID::Exit}));
  ProbePopup* settings = popup(SceneID::Settings);
  ProbePopup* exit = popup(SceneID::Exit);
  eng::Ref<Kelu::SceneBase> rate = popup(SceneID::Rate);
  run(4);
  journal.clear();

  manager->ClosePopups();
  frame();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Exit.AnimateOut"});
  EXPECT_EQ(popupIds(), (std::vector<SceneID>{SceneID::Settings, SceneID::Rate}));
  EXPECT_TRUE(shieldUp());
  run(4);
  EXPECT_FLOAT_EQ(shieldAlpha(), 0.8f);  // the shield waits while the stack is not empty

  // The manager finishes the whole request inside this call, so the checks that follow need no
  // frame. Only the destroyed object and the shield's fade need the later run(4).
  exit->FinishOut();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_TRUE(manager->VisiblePopups().empty());
  EXPECT_TRUE(parked(exit));
  EXPECT_TRUE(parked(settings));
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Rate), nullptr);
  EXPECT_FALSE(journal.has("Settings.AnimateOut"));
  EXPECT_FALSE(journal.has("Rate.AnimateOut"));
  run(4);
  EXPECT_FALSE(rate);
  EXPECT_FALSE(shieldUp());
}

TEST_F(PopupStackTest, ClosingWithAnEmptyStackEndsAtOnceAndOpeningAShownPopupDoesNothing) {
  manager->ClosePopup();
  manager->ClosePopups();
  run(2);
  EXPECT_EQ(manager->QueuedCount(), 0u);
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_FALSE(shieldUp());

  manager->OpenPopup(SceneID::Settings);
  settle();
  journal.clear();
  manager->OpenPopup(SceneID::Settings);
  frame();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  // An empty journal means that not even Init ran, so the data of a repeated request does not
  // reach a popup that is already on top.
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Settings});
}

// The two failures come at different moments: Revive has no registered asset and ends in its first
// frame, while Exit has to load before the lack of a screen shows. Registering Exit again replaces
// the fixture's popup of that name.
TEST_F(PopupStackTest, AMissingPopupAssetPutsTheStackBackAsItWas) {
  LogCapture log;
  scenes().registerScene("Exit", [](eng::Scene&) { eng::Object::create("NoScreenHere"); });
  manager->OpenPopup(SceneID::Revive);
  frame();
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_EQ(log.count("error: [SceneManager] Scene 'Revive' is not a registered scene asset; request ended"), 1);
  run(4);
  EXPECT_FALSE(shieldUp());  // shown for the request, gone with it

  manager->OpenPopup(SceneID::Settings);
  settle();
  journal.clear();
  manager->OpenPopup(SceneID::Exit);  // an asset without a screen: ends once it has loaded
  settle();
  EXPECT_EQ(log.count("error: [SceneManager] Scene 'Exit' holds no screen; request ended"), 1);
  // Settings was already hidden when the load turned out useless, so it is shown again with its
  // entrance but without a new Init.
  EXPECT_EQ(journal.of("Settings"), (std::vector<std::string>{"AnimateOut", "onDisable", "onEnable", "AnimateIn"}));
  EXPECT_TRUE(active(popup(SceneID::Settings)));
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Settings});
  run(4);
  EXPECT_TRUE(shieldUp());
}

TEST_F(PopupStackTest, ReopeningAHiddenPopupMovesItToTheTopOnce) {
  manager->OpenPopup(SceneID::Settings);
  manager->OpenPopup(SceneID::Exit);
  manager->OpenPopup(SceneID::Settings);
  settle();
  EXPECT_EQ(popupIds(), (std::vector<SceneID>{SceneID::Exit, SceneID::Settings}));
  // Both requests reached the same instance, and each ran Init. A popup uncovered by a close gets
  // none.
  EXPECT_EQ(popup(SceneID::Settings)->inits, 2);
}

}  // namespace
}  // namespace screenstest
