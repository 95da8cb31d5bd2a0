// Both screens against the real ad manager and the desktop ad network: the requests reach the
// manager under their places, and each way a video can end comes back to the screen.
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "screen_fixture.h"
#include "services/ads.h"
#include "support/fake_services.h"

namespace screentest {
namespace {

constexpr double kRunOut = -1.0;  // the video runs to its end
constexpr double kNothing = 0.0;  // no video comes on screen

class WithAdsTest : public ScreenTest {
 protected:
  // A network in `mode` with short videos, the manager started and a rewarded video loaded.
  void StartAds(std::string_view mode) {
    fakeAds = false;
    network->behaviour() = AdMode(mode);
    network->behaviour().rewardedSeconds = 3.0;
    Kelu::Ads::Instance()->Init("test-key");
    RunFor(1.0);
  }
  // Closes the video on screen after `seconds`, or lets it run out.
  void Watch(double seconds) {
    if (seconds == kRunOut) {
      RunFor(3.5);
      return;
    }
    if (seconds == kNothing) {
      Frame();
      return;
    }
    RunFor(seconds);
    EXPECT_TRUE(eng::DesktopAdOverlay::ensure()->close());
    Frame();
  }
};

struct VideoCase {
  const char* name;
  const char* mode;
  double closeAfter;
  bool watched;
  int shows;  // videos the network put on screen
};

class ReviveWithAdsTest : public WithAdsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ReviveWithAdsTest, TheVideoDecidesBetweenRevivingAndTheRingGoingOn) {
  const VideoCase& c = GetParam();
  StartAds(c.mode);
  Kelu::Gameplay* gameplay = StartLevel();
  gameplay->Lose();
  for (int i = 0; i < 200 && !Visible(SceneID::Revive); ++i) Frame();
  auto* s = dynamic_cast<Kelu::UIRevive*>(manager->GetLoadedScene(SceneID::Revive));
  ASSERT_NE(s, nullptr);
  RunFor(1.0);
  eng::Object* button = s->gameObject().findChild("Card")->findChild("ContinueButton");
  Tap(*button->getComponent<eng::Button>());
  const float asked = s->fillImage->fillAmount();
  Watch(c.closeAfter);
  EXPECT_EQ(network->rewardedShows(), c.shows);

  if (c.watched) {
    Settle();
    EXPECT_FALSE(Visible(SceneID::Revive));
    EXPECT_TRUE(gameplay->InPlayState());
    RunFor(6.0);
    EXPECT_EQ(gameplayBuilds, 1);
    EXPECT_EQ(network->interstitialShows(), 0);
    return;
  }
  // Back from the video with the time it had left; then it runs out.
  EXPECT_TRUE(Visible(SceneID::Revive));
  EXPECT_LE(s->fillImage->fillAmount(), asked);
  EXPECT_GT(s->fillImage->fillAmount(), asked - 0.1f);
  RunFor(asked * s->time + 0.1);
  SettleReload();
  EXPECT_FALSE(Visible(SceneID::Revive));
  EXPECT_EQ(gameplayBuilds, 2);
}

INSTANTIATE_TEST_SUITE_P(Videos, ReviveWithAdsTest,
                         ::testing::Values(VideoCase{"Watched", "fill", kRunOut, true, 1},
                                           VideoCase{"ClosedEarly", "fill", 1.0, false, 1},
                                           VideoCase{"ShowFailed", "fail-show", kNothing, false, 0},
                                           VideoCase{"NoVideo", "no-fill", kNothing, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WithAdsTest, AWatchedVideoMultipliesTheBoxReward) {
  StartAds("fill");
  config->RewardMultiplier = 3;
  StartLevel();
  Kelu::ShopData* shop = Kelu::ShopManager::Instance()->data;
  shop->characterSkins.clear();
  shop->fruits.clear();
  Kelu::Gameplay::Instance()->SetLayerCount(50);
  *profile->Stacks() = {{"apple", 40}, {"orange", 45}};
  auto* s = Open<Kelu::UIComplete>(SceneID::Complete);
  RunUntil(opened + 3.6);
  Tap(*s->sellButton);
  Tap(*s->x3Button);
  EXPECT_EQ(network->rewardedShows(), 1);
  Watch(kRunOut);
  EXPECT_FALSE(Shown(s->x3Button.get()));
  RunFor(3.0);
  EXPECT_EQ(profile->CoinAmount(), 405);
  EXPECT_TRUE(profile->Stacks()->empty());
}

}  // namespace
}  // namespace screentest
