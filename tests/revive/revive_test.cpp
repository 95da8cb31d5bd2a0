// The revive offer after a crash: the countdown ring and its whole seconds, the pause around the
// video, time-out, decline and back key (interstitial, then the level rebuilt once) and the
// watched video (the same level goes on).
#include <cstdlib>

#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "complete/screen_fixture.h"

namespace screentest {
namespace {

using Kelu::UIRevive;

// Adds to the screen fixture a way to reach the offer and read its ring and buttons. The two times
// let tests place their checks relative to the crash or to the opening.
class ReviveTest : public ScreenTest {
 protected:
  // Crashes in a started level and runs until the offer has opened.
  UIRevive* Crash() {
    // A second call crashes the level that is already running, so a test can check the offer after
    // a revive.
    if (!gameplay) gameplay = StartLevel();
    crashed = Now();
    gameplay->Lose();
    // The frame limit ends the wait if the offer never opens; callers then fail on their own
    // checks.
    for (int i = 0; i < 200 && !Visible(SceneID::Revive); ++i) Frame();
    opened = Now();
    return dynamic_cast<UIRevive*>(manager->GetLoadedScene(SceneID::Revive));
  }
  float Fill(const UIRevive& s) const { return s.fillImage->fillAmount(); }
  // Finds a button by its name under the card. Both lookups are dereferenced unchecked, so the
  // name must exist there.
  eng::Button& Control(const UIRevive& s, const char* name) {
    eng::Object* card = s.gameObject().findChild("Card");
    return *card->findChild(name)->getComponent<eng::Button>();
  }

  Kelu::Gameplay* gameplay = nullptr;
  double crashed = 0.;
};

TEST_F(ReviveTest, TheRingCountsFiveSecondsDownThenTheLevelIsRebuilt) {
  UIRevive* s = Crash();
  ASSERT_NE(s, nullptr);
  const int level = profile->Level();
  // The offer opens a second and a half after the crash, give or take three frames.
  EXPECT_NEAR(opened - crashed, 1.5, 3 * kStep);
  EXPECT_NEAR(Fill(*s), 1.f, 0.01f);

  struct Mark {
    double at;
    const char* text;
  };
  // The text shows the seconds left rounded down: at 0.5 there are 4.5 left and it reads 4, at 4.5
  // there is half a second left and it already reads 0.
  for (const Mark& m : {Mark{0.5, "4"}, Mark{1.5, "3"}, Mark{2.5, "2"}, Mark{3.5, "1"}, Mark{4.5, "0"}}) {
    RunUntil(opened + m.at);
    EXPECT_EQ(TextOf(s->txtTime.get()), m.text) << "at " << m.at;
    // At 1.5 seconds the fill is 1 - 1.5 / 5 = 0.7; the tolerance is two frames' share of the five
    // seconds.
    EXPECT_NEAR(Fill(*s), 1.0 - m.at / 5.0, 2 * kStep / 5.0) << "at " << m.at;
  }
  // Checked frame by frame, the number may repeat but must never rise or go below zero. The loop
  // stops just short of the time-out.
  int last = 5;
  while (Now() < opened + 4.95) {
    Frame();
    const int shown = std::atoi(TextOf(s->txtTime.get()).c_str());
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, last);
    last = shown;
  }
  EXPECT_TRUE(Visible(SceneID::Revive));
  EXPECT_EQ(ads.interstitials, 0);

  RunUntil(opened + 5.05);
  EXPECT_EQ(TextOf(s->txtTime.get()), "0");
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_TRUE(LoadingShown());
  SettleReload();
  EXPECT_FALSE(Visible(SceneID::Revive));
  // One build for the first start and one for the reload.
  EXPECT_EQ(gameplayBuilds, 2);
  EXPECT_EQ(shieldUpAtBuild.back(), true);
  EXPECT_EQ(profile->Level(), level);  // the same level again
  EXPECT_TRUE(ads.places.empty());
}

class UnwatchedVideoTest : public ReviveTest, public ::testing::WithParamInterface<RewardedVideoState> {};

// Runs once for each answer that earns no revive. The ring must resume from where it stopped,
// neither restarting nor catching up on the time the video took.
TEST_P(UnwatchedVideoTest, TheRingStandsStillDuringTheVideoAndGoesOnWithTheTimeThatWasLeft) {
  UIRevive* s = Crash();
  RunUntil(opened + 2.6);
  Tap(Control(*s, "ContinueButton"));
  ASSERT_EQ(ads.places, (std::vector<std::string>{"revive"}));
  // The fill is a fraction, so multiplying by the offer's whole time gives seconds: about 2.4 left
  // after 2.6 of 5.
  const float left = Fill(*s);
  EXPECT_NEAR(left * s->time, 2.4f, 3 * kStep);
  EXPECT_EQ(TextOf(s->txtTime.get()), "2");

  // Longer than the 2.4 seconds left, so a ring that kept running would time out here.
  RunFor(4.0);  // a long video
  EXPECT_EQ(Fill(*s), left);
  EXPECT_TRUE(Visible(SceneID::Revive));
  EXPECT_EQ(ads.interstitials, 0);

  ads.Answer(GetParam());
  const double answered = Now();
  Frame();
  EXPECT_LT(Fill(*s), left);
  EXPECT_EQ(TextOf(s->txtTime.get()), "2");
  // The deadline now counts from the answer, not from the opening, and is checked a tenth of a
  // second on either side.
  RunUntil(answered + left * s->time - 0.1);
  EXPECT_TRUE(Visible(SceneID::Revive));
  EXPECT_EQ(ads.interstitials, 0);
  RunUntil(answered + left * s->time + 0.1);
  EXPECT_EQ(ads.interstitials, 1);
  SettleReload();
  EXPECT_EQ(gameplayBuilds, 2);
}

INSTANTIATE_TEST_SUITE_P(States, UnwatchedVideoTest,
                         ::testing::Values(RewardedVideoState::Closed, RewardedVideoState::NotReady,
                                           RewardedVideoState::Failed),
                         [](const auto& info) {
                           switch (info.param) {
                             case RewardedVideoState::Closed: return std::string("Closed");
                             case RewardedVideoState::NotReady: return std::string("NotReady");
                             default: return std::string("Failed");
                           }
                         });

TEST_F(ReviveTest, AWatchedVideoRevivesTheSameLevelWithoutInterstitialOrReload) {
  UIRevive* s = Crash();
  EXPECT_TRUE(gameplay->InLoseState());
  RunFor(1.0);
  Tap(Control(*s, "ContinueButton"));
  ads.Answer(RewardedVideoState::Watched);
  Settle();
  EXPECT_FALSE(Visible(SceneID::Revive));
  EXPECT_TRUE(gameplay->InPlayState());
  // Longer than the whole five seconds of the offer.
  RunFor(6.0);  // the stopped ring never runs out
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_EQ(gameplayBuilds, 1);
  EXPECT_FALSE(LoadingShown());

  // The next crash offers the whole time again.
  UIRevive* again = Crash();
  // The same scene object serves both crashes, so the fill and text must be reset each time it
  // opens.
  ASSERT_EQ(again, s);
  EXPECT_NEAR(Fill(*s), 1.f, 0.01f);
  RunUntil(opened + 0.5);
  EXPECT_EQ(TextOf(s->txtTime.get()), "4");
}

struct CloseCase {
  const char* name;
  int decline;   // taps on "No thanks"
  int backKeys;  // presses of the back key
  int closes;    // further direct closes, as a second handler in the same frame would
  // Requests expected in total, which can exceed the single rebuild.
  int interstitials;
};

class CloseTest : public ReviveTest, public ::testing::WithParamInterface<CloseCase> {};

// However the offer is closed, the level is built once more and no rewarded video is asked for.
TEST_P(CloseTest, DeclineOrBackKeyAsksForAnInterstitialAndRebuildsTheLevelOnce) {
  const CloseCase& c = GetParam();
  UIRevive* s = Crash();
  const int level = profile->Level();
  RunFor(1.0);
  for (int i = 0; i < c.decline; ++i) Tap(Control(*s, "NoThanks"));
  for (int i = 0; i < c.backKeys; ++i) {
    // The key press is followed by a frame so that it is handled before the next one.
    rt().input().backKey();
    Frame();
  }
  // Called without a frame in between, while the first close is still being carried out.
  for (int i = 0; i < c.closes; ++i) s->Close();
  EXPECT_EQ(ads.interstitials, c.interstitials);
  EXPECT_TRUE(LoadingShown());
  SettleReload();
  RunFor(6.0);  // neither a late time-out nor a second reload
  EXPECT_FALSE(Visible(SceneID::Revive));
  EXPECT_EQ(ads.interstitials, c.interstitials);
  EXPECT_EQ(gameplayBuilds, 2);
  EXPECT_EQ(shieldUpAtBuild.back(), true);
  EXPECT_EQ(profile->Level(), level);
  EXPECT_TRUE(ads.places.empty());
}

// In the last case the decline and the direct close each ask for an interstitial, giving 2, yet
// the build count still ends at 2: the first start and one reload.
INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseCase{"Decline", 1, 0, 0, 1}, CloseCase{"BackKey", 0, 1, 0, 1},
                                           CloseCase{"DeclineThenCloseAgain", 1, 0, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
