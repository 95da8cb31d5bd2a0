// Interstitials: the capping rules in their order, the gate of the game state, the load series
// and what each request logs.
#include <stdexcept>

#include "ads_fixture.h"

namespace adstest {
namespace {

// One request and whether it may show an ad. In LaterInterstitialTest `plays` counts on from the
// ten won levels that brought the first ad, not from Init.
struct CappingCase {
  const char* name;
  double at;  // game time of the request
  int plays;  // won levels since Init
  bool shown;
};

class FirstInterstitialTest : public AdsTest, public ::testing::WithParamInterface<CappingCase> {};

// Init at 10 s with 5 won levels before it: the rewarded-video pause counts from the app's start,
// the first interstitial's wait from Init.
TEST_P(FirstInterstitialTest, FollowsTheCappingRules) {
  const CappingCase& c = GetParam();
  // Set before Start so that Init finds these five already played; only levels beyond them may
  // count towards the ten.
  SetPlays(5);
  Start("fill", 10.0);
  RunTo(c.at);
  SetPlays(5 + c.plays);
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), c.shown ? 1 : 0);
  // A request refused by the capping rules leaves no event at all, not even ad_fs_requested.
  EXPECT_EQ(AdEvents(), (c.shown ? Events{"ad_fs_requested", "ad_fs_shown"} : Events{}));
}

// Either condition is enough once the 30 s pause is over. At 31 s only 21 s have passed since
// Init, so the ten games decide; at 71 s it is 61 s with no games, so the time decides. At 65 s
// both fall just short, with 55 s and nine games.
INSTANTIATE_TEST_SUITE_P(Capping, FirstInterstitialTest,
                         ::testing::Values(CappingCase{"NothingInTheFirst30sOfTheRunEvenWithTenGames", 25.0, 10, false},
                                           CappingCase{"TenGamesSinceInitOnce30sHavePassed", 31.0, 10, true},
                                           CappingCase{"NineGamesAnd55sSinceInitAreNotEnough", 65.0, 9, false},
                                           CappingCase{"SixtySecondsSinceInit", 71.0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class LaterInterstitialTest : public AdsTest, public ::testing::WithParamInterface<CappingCase> {};

// The first one is shown at about 31 s on ten games; later ones count from it.
TEST_P(LaterInterstitialTest, CountFromThePreviousOne) {
  const CappingCase& c = GetParam();
  Start();
  RunTo(31.0);
  SetPlays(10);
  RequestInterstitial();
  Run(0.5);
  ASSERT_EQ(network->interstitialShows(), 1);
  // With the 0.5 s above the ad has been up for about 3.5 s, past the three seconds before it may
  // be closed.
  Run(3.0);
  ASSERT_TRUE(Overlay()->close());
  ads->SetInterstitialAllowed(false);

  RunTo(c.at);
  SetPlays(10 + c.plays);
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), c.shown ? 2 : 1);
}

// The wait runs from the moment the previous ad was shown, not from its closing. That ad opens at
// about 31 s and closes at about 34.5 s: at 92 s the first gives 61 s, enough for the 60 s rule,
// while the second would give only 57.5 s.
INSTANTIATE_TEST_SUITE_P(Capping, LaterInterstitialTest,
                         ::testing::Values(CappingCase{"NineGamesAnd49sAreNotEnough", 80.0, 9, false},
                                           CappingCase{"TenGamesSinceTheLastOne", 80.0, 10, true},
                                           CappingCase{"SixtySecondsSinceTheLastOne", 92.0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pause counts from the end of the video. At 140 s that is 25 s ago, short of the 30 s,
// although the video began 40 s before; at 146 s it is 31 s ago. Fifty won levels satisfy the
// games rule, so only this pause can hold the ad back.
TEST_F(AdsTest, AWatchedRewardedVideoHoldsInterstitialsBackForItsCappingTime) {
  Start();
  RunTo(100.0);
  Request("complete");
  Run(16.0);  // the 15 s video ends at about 115 s
  ASSERT_EQ(answers.back().second, RewardedVideoState::Watched);
  SetPlays(50);
  RunTo(140.0);
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), 0);
  RunTo(146.0);
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), 1);
}

TEST_F(AdsTest, AVipPlayerGetsNoInterstitialButRewardedVideosAndTheirStandInStillWork) {
  Kelu::Config::Instance()->InterstitialAsRewadedVideo = true;
  Start();
  Kelu::Profile::Instance()->SetVIP(true);
  RunTo(71.0);
  // Both the time and the games rule are met here, so the VIP state is the only thing left to
  // refuse the ad.
  SetPlays(20);
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), 0);
  EXPECT_EQ(AdEvents(), Events{});

  // No second rewarded video loads after this one: the next request falls back.
  network->behaviour().rewardedFillRate = 0.f;
  Request("revive");
  Run(16.0);
  Request("SkinShop");
  Run(0.5);
  ASSERT_EQ(network->showing(), eng::DesktopAdNetwork::Showing::Interstitial);
  Run(3.0);
  ASSERT_TRUE(Overlay()->close());
  EXPECT_EQ(answers, (std::vector<std::pair<std::string, RewardedVideoState>>{
                         {"revive", RewardedVideoState::Watched}, {"SkinShop", RewardedVideoState::Watched}}));
}

// The series must stop by itself after three failures. The later request then starts a fourth
// load, and ShowingInterstitial is already true while that load is still under way, before
// anything is on screen.
TEST_F(AdsTest, ThreeFailedLoadsEndTheSeriesAndTheNextRequestStartsOneThatShowsOnLoad) {
  Start("fail-load");
  Run(8.0);
  EXPECT_EQ(network->interstitialLoads(), 3);
  EXPECT_EQ(ads->InterstitialLoadState(), Kelu::InterstitialState::LoadFailed);
  EXPECT_FALSE(ads->RequestingInterstitial());
  Run(30.0);
  EXPECT_EQ(network->interstitialLoads(), 3) << "a given-up series stays given up";

  network->behaviour().failLoad = false;
  RunTo(71.0);
  RequestInterstitial();
  EXPECT_EQ(AdEvents(), (Events{"ad_fs_requested", "ad_fs_load_failed"}));
  EXPECT_TRUE(ads->ShowingInterstitial());
  Run(1.0);
  EXPECT_EQ(network->interstitialLoads(), 4);
  EXPECT_EQ(network->interstitialShows(), 1);
  EXPECT_TRUE(device->toasts().empty()) << "load failures never reach the player";
}

// The first request passes the capping rules, hence its event, but is stopped by the game state.
// It must not restart the capping either, since the second request is granted about a second later
// with no games won.
TEST_F(AdsTest, ARequestDuringPlayThatFindsAnAdLoadedShowsNothingAndKeepsIt) {
  Start();
  RunTo(71.0);
  ads->SetInterstitialAllowed(false);
  ads->ShowInterstitial();
  Run(1.0);
  EXPECT_EQ(network->interstitialShows(), 0);
  EXPECT_EQ(AdEvents(), Events{"ad_fs_requested"});
  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), 1);
}

// A show waiting for its load that meets a new level is dropped, not kept for the end of play;
// the loaded ad serves the next request, so interstitials go on for the rest of the run.
TEST_F(AdsTest, APendingShowThatMeetsPlayIsDroppedAndTheLoadedAdServesTheNextRequest) {
  // Start is not used because the load delay has to be set between Instance and Init. At 1000 s
  // the first load has not begun by 71 s, so the request itself must start it, which the single
  // load counted at the end confirms.
  UseNetwork("fill");
  ads = Ads::Instance();
  ads->interstitialLoadDelayTime = 1000.f;
  ads->Init("4e7b1f0c");
  RunTo(71.0);
  RequestInterstitial();
  ASSERT_TRUE(ads->ShowingInterstitial());
  ads->SetInterstitialAllowed(false);
  Run(2.0);
  EXPECT_EQ(network->interstitialShows(), 0);
  EXPECT_FALSE(ads->ShowingInterstitial());
  EXPECT_TRUE(ads->CanShowInterstitial());

  RequestInterstitial();
  Run(0.5);
  EXPECT_EQ(network->interstitialShows(), 1);
  EXPECT_EQ(network->interstitialLoads(), 1);
}

// Reports a loaded ad as not ready, as a network can after losing it.
class ForgetfulNetwork : public eng::DesktopAdNetwork {
 public:
  bool isInterstitialReady() override { return false; }
};

// How a request can find no ready ad. `logged` is the event expected between the request and the
// show, and `loadDelay` of 1000 s keeps the first load from starting in time. `mode` is not
// applied to a forgetful network.
struct NotReadyCase {
  const char* name;
  const char* mode;
  bool forgetful;
  float loadDelay;
  const char* logged;
};

class NotReadyTest : public AdsTest, public ::testing::WithParamInterface<NotReadyCase> {
 protected:
  // Called from SetUp rather than a constructor, so this override is the one that runs and the
  // test parameter is already available.
  std::shared_ptr<eng::DesktopAdNetwork> MakeNetwork() override {
    return GetParam().forgetful ? std::make_shared<ForgetfulNetwork>() : AdsTest::MakeNetwork();
  }
};

TEST_P(NotReadyTest, ARequestWithoutAReadyAdLogsWhyAndShowsTheAdOnLoad) {
  const NotReadyCase& c = GetParam();
  if (!c.forgetful) UseNetwork(c.mode);
  ads = Ads::Instance();
  ads->interstitialLoadDelayTime = c.loadDelay;
  ads->Init("4e7b1f0c");
  RunTo(71.0);
  // Lets the load started by the request succeed in the "fail-load" case, whose earlier loads had
  // to fail.
  network->behaviour().failLoad = false;
  RequestInterstitial();
  Run(1.0);
  EXPECT_EQ(AdEvents(), (Events{"ad_fs_requested", c.logged, "ad_fs_shown"}));
}

INSTANTIATE_TEST_SUITE_P(States, NotReadyTest,
                         ::testing::Values(NotReadyCase{"NoLoadHasFinished", "fill", false, 1000.f, "ad_fs_not_ready"},
                                           NotReadyCase{"TheLastLoadFailed", "fail-load", false, 3.f,
                                                        "ad_fs_load_failed"},
                                           NotReadyCase{"TheLastLoadSucceeded", "fill", true, 3.f, "ad_fs_ready"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ThrowingNetwork : public eng::DesktopAdNetwork {
 public:
  void showInterstitial() override { throw std::runtime_error("show refused"); }
};

class ThrowingNetworkTest : public AdsTest {
 protected:
  std::shared_ptr<eng::DesktopAdNetwork> MakeNetwork() override { return std::make_shared<ThrowingNetwork>(); }
};

// The override throws before the desktop network does anything, so neither a shown nor a
// show-failed event may follow the request.
TEST_F(ThrowingNetworkTest, AnExceptionFromTheNetworksShowIsSwallowed) {
  Start();
  RunTo(71.0);
  EXPECT_NO_THROW(RequestInterstitial());
  Run(1.0);
  EXPECT_EQ(AdEvents(), Events{"ad_fs_requested"});
}

TEST_F(AdsTest, AShownInterstitialIsLoggedWithItsClickAndTheNextOneLoadsAfterItCloses) {
  Start();
  RunTo(71.0);
  RequestInterstitial();
  Run(0.5);
  // A click is logged but leaves the ad open: the close further down must still succeed.
  Overlay()->click();
  Run(3.0);
  ASSERT_TRUE(Overlay()->close());
  Run(1.0);
  EXPECT_EQ(AdEvents(), (Events{"ad_fs_requested", "ad_fs_shown", "ad_fs_clicked"}));
  EXPECT_EQ(network->interstitialLoads(), 2);
  EXPECT_EQ(ads->InterstitialLoadState(), Kelu::InterstitialState::Available);
}

// Only the load is repeated, not the show. A second attempt to show would add another
// ad_fs_show_failed to the events.
TEST_F(AdsTest, AFailedShowIsLoggedAndRetriedWithALoad) {
  Start("fail-show");
  RunTo(71.0);
  RequestInterstitial();
  Run(1.0);
  EXPECT_EQ(AdEvents(), (Events{"ad_fs_requested", "ad_fs_show_failed"}));
  EXPECT_EQ(network->interstitialLoads(), 2);
}

}  // namespace
}  // namespace adstest
