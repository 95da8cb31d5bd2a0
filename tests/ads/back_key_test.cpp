// The back key while an ad is on screen belongs to the ad, as on a phone: it closes an
// interstitial that may be closed and is ignored otherwise. The screens below never get it.
#include "ads_fixture.h"
#include "platform/services/desktop_purchasing.h"
#include "screens/scene.h"
#include "services/iap.h"

namespace adstest {
namespace {

// The screen under the ad; the home screen would ask for the exit popup here.
class BackCounter : public Kelu::Scene {
 public:
  int* presses = nullptr;
  void OnBackButtonPressed() override { ++*presses; }
};

struct BackCase {
  const char* name;
  bool rewarded;
  double shownFor;  // seconds on screen before the key
  bool closes;
};

class AdBackKeyTest : public AdsTest, public ::testing::WithParamInterface<BackCase> {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine->runtime().scenes().registerScene("Home", [this](eng::Scene&) {
      eng::Object::create("HomeRoot")->addComponent<BackCounter>()->presses = &presses;
    });
  }
  void Back() {
    engine->runtime().input().backKey();
    Frame();
  }

  int presses = 0;
};

TEST_P(AdBackKeyTest, GoesToTheAdAndNeverToTheScreenBelow) {
  const BackCase& c = GetParam();
  Start();
  Kelu::SceneManager::Instance()->OpenScene(Kelu::SceneID::Home);
  RunTo(31.0);
  if (c.rewarded) {
    Request("revive");
  } else {
    SetPlays(10);
    RequestInterstitial();
  }
  Run(c.shownFor);
  ASSERT_TRUE(Overlay()->isShowing());
  ASSERT_EQ(Overlay()->isRewardedVideo(), c.rewarded);
  Back();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(Overlay()->isShowing(), !c.closes);

  // Once the ad is gone the key reaches the screen again.
  if (Overlay()->isShowing()) {
    for (int i = 0; i < 100 && !Overlay()->canClose(); ++i) Frame();
    ASSERT_TRUE(Overlay()->close());
  }
  Frame();
  Back();
  EXPECT_EQ(presses, 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdBackKeyTest,
                         ::testing::Values(BackCase{"InterstitialBeforeItsCloseButton", false, 1.0, false},
                                           BackCase{"InterstitialWithItsCloseButton", false, 3.5, true},
                                           BackCase{"RewardedVideo", true, 3.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store sheet is drawn over everything too: the key cancels the purchase and the player may try again.
TEST_F(AdBackKeyTest, CancelsTheStoreSheetAndNeverReachesTheScreenBelow) {
  Kelu::SceneManager::Instance()->OpenScene(Kelu::SceneID::Home);
  Kelu::IAP* iap = Kelu::IAP::Instance();
  iap->Init();
  Run(1.0);
  iap->PurchaseVip();
  Frame();
  auto& store = dynamic_cast<eng::DesktopPurchasing&>(engine->runtime().services().purchasing());
  ASSERT_NE(store.pending(), nullptr);
  Back();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(store.pending(), nullptr);
  Frame();
  EXPECT_FALSE(iap->Purchasing());
  EXPECT_FALSE(Kelu::Profile::Instance()->VIP());
  Back();
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace adstest
