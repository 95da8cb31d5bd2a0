// The popup shield's fades and the loading shield with its spinner.
#include "screens/loading_shield.h"
#include "screens/scene_shield.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// Builds the shields directly on a bare engine, one engine per test, so no tween carries over from
// one test to the next. The two tests at the end use the ScreensTest fixture and go through its
// manager instead.
class ShieldTest : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary, so frame times add up without rounding: four frames
  // make exactly 0.5 s, the length of the shields' fades, and three stop short at 0.375 s.
  static constexpr float kStep = 0.125f;
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(kStep);
  }
  // Euler angles wrap at a full turn, so a spinner that has gone 450 degrees reads as 90.
  static float spin(const Kelu::LoadingShield& s) { return s.icon->transform().localEulerAngles().z; }

  eng::Engine engine;
};

TEST_F(ShieldTest, ShowFadesFromTheCurrentAlphaAndHideFadesOutThenDeactivates) {
  Kelu::SceneShield* shield = Kelu::SceneShield::Create(nullptr);
  eng::Object& node = shield->gameObject();
  EXPECT_FALSE(node.activeSelf());
  int done = 0;
  shield->Show(0.8f, [&done] { ++done; });
  EXPECT_TRUE(node.activeSelf());
  EXPECT_EQ(shield->image->color(), glm::vec4(0.f, 0.f, 0.f, 0.f));  // cleared when it woke
  // Half the fade. Only the bounds are checked, so the test holds for any easing that stays
  // between start and target.
  run(2);
  EXPECT_GT(shield->image->alpha(), 0.f);
  EXPECT_LT(shield->image->alpha(), 0.8f);
  run(1);
  EXPECT_EQ(done, 0);
  // The fourth frame both reaches the target alpha and calls back; a callback one frame early
  // fails the check above.
  run(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(shield->image->alpha(), 0.8f);

  shield->Show(0.4f);  // from where it is now
  // A fade restarted from zero would still be at or below 0.4 here, so the lower bound proves that
  // it started from 0.8.
  run(2);
  EXPECT_GT(shield->image->alpha(), 0.4f);
  EXPECT_LT(shield->image->alpha(), 0.8f);
  run(2);
  EXPECT_FLOAT_EQ(shield->image->alpha(), 0.4f);

  shield->Hide();
  // The node must stay active until the fade has ended, or the shield would vanish with alpha
  // left.
  run(3);
  EXPECT_TRUE(node.activeSelf());
  run(1);
  EXPECT_FLOAT_EQ(shield->image->alpha(), 0.f);
  EXPECT_FALSE(node.activeSelf());
  // The first Show's callback belongs to that fade alone; neither the later Show nor the Hide runs
  // it again.
  EXPECT_EQ(done, 1);
}

TEST_F(ShieldTest, StopTweenKillsTheFadeWithoutItsCompletion) {
  Kelu::SceneShield* shield = Kelu::SceneShield::Create(nullptr);
  int done = 0;
  shield->Show(0.8f, [&done] { ++done; });
  run(4);
  shield->Hide();
  run(2);
  const float halfway = shield->image->alpha();
  // Deactivation hangs on the end of the fade-out, so killing the tween leaves the node active
  // with its alpha frozen. Four more frames would have finished the fade had it lived.
  shield->StopTween();
  run(4);
  EXPECT_EQ(shield->image->alpha(), halfway);
  EXPECT_TRUE(shield->gameObject().activeSelf());
  EXPECT_EQ(done, 1);
}

TEST_F(ShieldTest, ShowingDuringAFadeOutKeepsTheShieldUp) {
  Kelu::SceneShield* shield = Kelu::SceneShield::Create(nullptr);
  shield->Show();
  run(4);
  shield->Hide();
  run(2);
  // The new Show must also cancel the deactivation that the running Hide has pending, due two
  // frames from now. Eight frames go well past both that moment and the end of the new fade.
  shield->Show();
  run(8);
  EXPECT_TRUE(shield->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(shield->image->alpha(), 0.8f);
}

TEST_F(ShieldTest, LoadingShieldWithoutSpinnerCallsBackAfterHalfASecondAndIgnoresASecondShow) {
  Kelu::LoadingShield* shield = Kelu::LoadingShield::Create(nullptr);
  shield->image->setColor({0.2f, 0.3f, 0.4f, 0.f});  // as authored
  int first = 0, second = 0;
  shield->Show(false, 1.f, [&first] { ++first; });
  EXPECT_TRUE(shield->gameObject().activeSelf());
  EXPECT_FALSE(shield->icon->gameObject().activeSelf());
  run(3);
  EXPECT_EQ(first, 0);
  // This Show comes while the first is still fading in and is dropped whole: its spinner, its 0.7
  // alpha and its callback. The first fade still ends on time, one frame later.
  shield->Show(true, 0.7f, [&second] { ++second; });
  EXPECT_FALSE(shield->icon->gameObject().activeSelf());
  run(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(shield->image->color(), glm::vec4(0.2f, 0.3f, 0.4f, 1.f));  // its colour kept
  // Long enough for a queued or restarted second fade to have shown itself.
  run(8);
  EXPECT_EQ(second, 0);
  EXPECT_FLOAT_EQ(shield->image->alpha(), 1.f);
}

TEST_F(ShieldTest, LoadingShieldShownWhileFadingOutComesBackUpButAShieldThatIsUpIgnoresIt) {
  struct Case {
    const char* state;
    bool fadingOut;  // hidden half a fade before the show
    // Calls counted over both Shows made after the setup, so 1 means that the first was accepted
    // and the second ignored.
    int callbacks;
    float alpha;
    bool spinner;
  };
  const Case cases[] = {
      {"fully up", false, 0, 1.f, false},
      {"fading out", true, 1, 0.7f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Kelu::LoadingShield* shield = Kelu::LoadingShield::Create(nullptr);
    shield->Show(false, 1.f);
    run(4);
    if (c.fadingOut) {
      // Two of the fade-out's four frames leave the shield active but on its way down, the one
      // state in which an active shield accepts a Show.
      shield->Hide();
      run(2);
    }
    int calls = 0;
    shield->Show(true, 0.7f, [&calls] { ++calls; });
    // A second show right after (the back key after the decline button) counts for nothing.
    shield->Show(false, 0.5f, [&calls] { ++calls; });
    run(8);
    EXPECT_TRUE(shield->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shield->image->alpha(), c.alpha);
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(shield->icon->gameObject().activeSelf(), c.spinner);
    // The turn has to follow the icon: none running behind a hidden spinner, and one running again
    // after the comeback.
    EXPECT_EQ(shield->rotateTween.isPlaying(), c.spinner);
    eng::destroy(&shield->gameObject());
    run(1);
  }
}

TEST_F(ShieldTest, LoadingShieldSpinnerTurnsOnceASecondWhileShownAndStopsAfterHide) {
  Kelu::LoadingShield* shield = Kelu::LoadingShield::Create(nullptr);
  shield->Hide();  // ignored: already down
  EXPECT_FALSE(shield->gameObject().activeSelf());
  shield->Show();
  EXPECT_TRUE(shield->icon->gameObject().activeSelf());
  // One turn a second makes 0.25 s a quarter turn, or 90 degrees. The same four frames that give a
  // half turn also complete the fade, with the icon at 1 and the background at the default 0.7.
  run(2);
  EXPECT_NEAR(spin(*shield), 90.f, 0.01f);
  run(2);
  EXPECT_NEAR(spin(*shield), 180.f, 0.01f);
  EXPECT_FLOAT_EQ(shield->icon->alpha(), 1.f);
  EXPECT_FLOAT_EQ(shield->image->alpha(), 0.7f);
  run(6);  // 1.25 turns: an endless restart loop
  EXPECT_NEAR(spin(*shield), 90.f, 0.01f);

  shield->Hide();
  run(4);
  EXPECT_FALSE(shield->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(shield->icon->alpha(), 0.f);
  const float stopped = spin(*shield);
  // Exact equality is meant: once the shield is down, no tween may touch the rotation at all.
  run(3);
  EXPECT_EQ(spin(*shield), stopped);
  EXPECT_FALSE(shield->rotateTween.isPlaying());

  shield->Show();  // the turn starts over from its beginning
  EXPECT_TRUE(shield->rotateTween.isPlaying());
}

TEST_F(ScreensTest, ShowAndHideLoadingGoToTheLoadingShield) {
  Kelu::LoadingShield& loading = *manager->loadingShield;
  int done = 0;
  manager->ShowLoading(false, 1.f, [&done] { ++done; });
  EXPECT_TRUE(loading.gameObject().activeSelf());
  run(4);
  EXPECT_EQ(done, 1);
  manager->HideLoading();
  run(4);
  EXPECT_FALSE(loading.gameObject().activeSelf());
}

TEST_F(ScreensTest, HideSplashFadesTheSplashInAFifthOfASecondThenHidesItsContainer) {
  eng::UiImage& splash = *manager->loadingScreen;
  eng::Object& container = *splash.gameObject().parent();
  manager->HideSplash();
  // Two frames of 0.1 s make up the 0.2 s fade; the container has to stay up through the first.
  engine.frame(0.1f);
  EXPECT_GT(splash.alpha(), 0.f);
  EXPECT_TRUE(container.activeSelf());
  engine.frame(0.1f);
  EXPECT_FLOAT_EQ(splash.alpha(), 0.f);
  EXPECT_FALSE(container.activeSelf());
  // Put back to opaque by hand so that a second fade would show; the alpha must then stay exactly
  // 1.
  splash.setAlpha(1.f);
  manager->HideSplash();  // its container is down: nothing to do
  run(2);
  EXPECT_EQ(splash.alpha(), 1.f);
}

}  // namespace
}  // namespace screenstest
