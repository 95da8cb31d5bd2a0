// The real game, headless: a player buys no-ads in the middle of a run and gets no interstitial
// from then on, in that run and after a restart, where the kept receipt makes them VIP again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "zandor_app.h"
#include "data/config.h"
#include "data/profile.h"
#include "platform/host/headless/headless_host.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_purchasing.h"
#include "screens/settings/ui_settings.h"
#include "services/iap.h"
#include "support/temp_folder.h"

namespace {

struct Outcome {
  int won = 0;
  int interstitials = 0;
  bool vip = false;
};

class PurchaseRun : public ::testing::Test {
 protected:
  // The bot plays `levels` levels with an interstitial due after every one of them; with `buy`,
  // the player presses remove-ads in the settings as soon as the store is ready and the store
  // answers "buy".
  Outcome Play(int levels, bool buy) {
    eng::HeadlessOptions options;
    options.frames = 60L * 120 * levels;
    options.services.dataDirectory = folder.path();
    auto ads = std::make_shared<eng::DesktopAdNetwork>(*eng::DesktopAdNetwork::parseBehaviour("fill"));
    options.services.ads = ads;
    options.services.purchasing =
        std::make_shared<eng::DesktopPurchasing>(*eng::DesktopPurchasing::parseBehaviour(buy ? "buy" : "cancel"));
    Kelu::ZandorApp app(Kelu::RunPlan{true, 5, levels});
    eng::HeadlessHost host(options);
    Outcome out;
    bool pressed = false;
    host.setFrameObserver([&](eng::Engine&, long) {
      if (Kelu::Config* config = Kelu::Config::Instance()) {
        config->GamesForInterstitial = 0;
        config->FirstInterstitialCappingTime = 0.f;
        config->InterstitialCappingTime = 0.f;
      }
      Kelu::IAP* iap = Kelu::IAP::Instance();
      if (buy && !pressed && iap && iap->Initialized()) {
        pressed = true;
        // The route of the settings popup's remove-ads button, as the app wires it.
        ASSERT_TRUE(Kelu::UISettings::OnVipPurchaseRequested) << "remove-ads is wired to nothing";
        Kelu::UISettings::OnVipPurchaseRequested();
      }
      Kelu::Profile* profile = Kelu::Profile::Instance();
      if (profile) out.vip = profile->VIP();
    });
    EXPECT_EQ(host.run(app), 0);
    out.won = app.result().won;
    out.interstitials = ads->interstitialShows();
    return out;
  }

  TempFolder folder{"zandor-e2e-buy"};
};

TEST_F(PurchaseRun, WithoutThePurchaseTheBotSeesInterstitials) {
  const Outcome run = Play(2, false);
  EXPECT_EQ(run.won, 2);
  EXPECT_GE(run.interstitials, 1);
  EXPECT_FALSE(run.vip);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / eng::kReceiptsFileName));
}

TEST_F(PurchaseRun, AfterBuyingNoAdsNoInterstitialShowsAlsoAfterARestart) {
  const Outcome bought = Play(2, true);
  EXPECT_EQ(bought.won, 2);
  EXPECT_TRUE(bought.vip);
  EXPECT_EQ(bought.interstitials, 0);
  const Outcome next = Play(2, false);
  EXPECT_EQ(next.won, 2);
  EXPECT_TRUE(next.vip);
  EXPECT_EQ(next.interstitials, 0);
}

}  // namespace
