// Rewarded videos: each way a request can end, with its answer, events, shield and toast.
#include "ads_fixture.h"

namespace adstest {
namespace {

constexpr double kRunOut = -1.0;  // let the video run to its end
constexpr double kAtOnce = 0.0;   // close as soon as the ad allows it
using Answers = std::vector<std::pair<std::string, RewardedVideoState>>;

// One way a request can go: the network mode, whether an interstitial may stand in, when the ad is
// closed, and everything the player and the log must then see.
struct RewardedPath {
  const char* name;
  const char* mode;
  bool fallback;  // Config.InterstitialAsRewadedVideo
  double closeAfter;
  RewardedVideoState answer;
  Events events;
  bool shield;  // the loading shield went up for the request
  bool toast;
};

class RewardedPathTest : public AdsTest, public ::testing::WithParamInterface<RewardedPath> {};

// The shield is checked before any frame has run, so it has to go up within the request itself.
// The final 20 s outlast the 15 s video, so a late second answer, a stray event or a shield left
// up would show.
TEST_P(RewardedPathTest, AnswersLogsAndTellsThePlayer) {
  const RewardedPath& c = GetParam();
  Kelu::Config::Instance()->InterstitialAsRewadedVideo = c.fallback;
  Start(c.mode);
  RunTo(10.0);
  Request("revive");
  EXPECT_EQ(ShieldUp(), c.shield);
  Run(0.5);
  // Exact comparison is fine because the table holds the constant itself. kRunOut is negative and
  // matches neither branch, so nothing closes the ad.
  if (c.closeAfter == kAtOnce) {
    // Waits up to 10 s, since an interstitial refuses to close during its first three seconds.
    for (int i = 0; i < 100 && !Overlay()->canClose(); ++i) Frame();
    EXPECT_TRUE(Overlay()->close());
  } else if (c.closeAfter > 0.0) {
    Run(c.closeAfter);
    EXPECT_TRUE(Overlay()->close());
  }
  Run(20.0);
  EXPECT_EQ(answers, (Answers{{"revive", c.answer}}));
  EXPECT_EQ(AdEvents(), c.events);
  EXPECT_FALSE(ShieldUp());
  EXPECT_EQ(device->toasts(), c.toast ? std::vector<std::string>{kToast} : std::vector<std::string>{});
  EXPECT_FALSE(ads->RewardedVideoPending());
}

const RewardedPath kPaths[] = {
    {"WatchedToTheEnd",
     "fill",
     false,
     kRunOut,
     RewardedVideoState::Watched,
     {"ad_rw_clicked place=revive", "ad_rw_shown place=revive", "ad_rw_watched place=revive"},
     true,
     false},
    {"ClosedEarly",
     "fill",
     false,
     5.0,
     RewardedVideoState::Closed,
     {"ad_rw_clicked place=revive", "ad_rw_shown place=revive"},
     true,
     false},
    {"ShowFailed",
     "fail-show",
     false,
     kRunOut,
     RewardedVideoState::Failed,
     {"ad_rw_clicked place=revive", "ad_rw_show_failed"},
     true,
     true},
    {"NoVideo",
     "no-fill",
     false,
     kRunOut,
     RewardedVideoState::NotReady,
     {"ad_rw_clicked place=revive", "ad_rw_not_available"},
     false,
     true},
    {"NoVideoAndNoInterstitialToStandIn",
     "no-fill",
     true,
     kRunOut,
     RewardedVideoState::NotReady,
     {"ad_rw_clicked place=revive", "ad_rw_not_available"},
     false,
     true},
    // The stand-in counts as watched even when closed at the first moment it allows.
    {"InterstitialStandsInAndIsClosedAtOnce",
     "no-rewarded",
     true,
     kAtOnce,
     RewardedVideoState::Watched,
     {"ad_rw_clicked place=revive", "fs_as_rw_shown place=revive", "fs_as_rw_watched place=revive"},
     true,
     false},
    {"InterstitialStandInFailsToShow",
     "no-rewarded,fail-show",
     true,
     kRunOut,
     RewardedVideoState::Failed,
     {"ad_rw_clicked place=revive", "ad_fs_show_failed", "fs_as_rw_failed"},
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Paths, RewardedPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// Init is never called, so the two seconds bring no ad. The rewarded request is answered before
// the next frame, and the interstitial request adds no event.
TEST_F(AdsTest, BeforeInitNoVideoIsAvailableAndThePlayerIsToldInTheGame) {
  UseNetwork("fill");
  Run(2.0);
  ads = Ads::Instance();
  Request("complete");
  RequestInterstitial();
  EXPECT_EQ(answers, (Answers{{"complete", RewardedVideoState::NotReady}}));
  EXPECT_EQ(AdEvents(), (Events{"ad_rw_clicked place=complete", "ad_rw_not_available"}));
  Frame();
  EXPECT_TRUE(Overlay()->toastShowing());
  EXPECT_EQ(Overlay()->toastText(), kToast);
  EXPECT_TRUE(Overlay()->toastRoot()->activeSelf());
  Run(DesktopAdOverlay::kToastSeconds);
  EXPECT_FALSE(Overlay()->toastShowing());
  EXPECT_FALSE(Overlay()->toastRoot()->activeSelf());
}

// The answer and the log part ways here: the second caller gets Closed immediately and the first
// still gets Watched, but the watched event carries the place of the second request, "complete".
TEST_F(AdsTest, ASecondRequestWhileOneIsPendingIsAnsweredClosedAtOnceAndLendsItsPlace) {
  Start();
  RunTo(10.0);
  Request("revive");
  Frame();
  Request("complete");
  EXPECT_EQ(answers, (Answers{{"complete", RewardedVideoState::Closed}}));
  EXPECT_TRUE(Overlay()->isRewardedVideo()) << "the pending video goes on";
  Run(16.0);
  EXPECT_EQ(answers, (Answers{{"complete", RewardedVideoState::Closed}, {"revive", RewardedVideoState::Watched}}));
  EXPECT_EQ(AdEvents(), (Events{"ad_rw_clicked place=revive", "ad_rw_shown place=revive",
                                "ad_rw_clicked place=complete", "ad_rw_watched place=complete"}));
}

// Closing at about 2 s answers Closed and uses the video up, so none is ready until the next load
// finishes within the following second. The second request then plays its own 15 s in full.
TEST_F(AdsTest, TheNextVideoLoadsAfterOneWasShown) {
  Start();
  RunTo(10.0);
  Request("revive");
  Run(2.0);
  ASSERT_TRUE(Overlay()->close());
  EXPECT_FALSE(ads->RewardedVideoReady());
  Run(1.0);
  EXPECT_TRUE(ads->RewardedVideoReady());
  Request("SkinShop");
  Run(16.0);
  EXPECT_EQ(answers, (Answers{{"revive", RewardedVideoState::Closed}, {"SkinShop", RewardedVideoState::Watched}}));
  EXPECT_EQ(network->rewardedShows(), 2);
}

}  // namespace
}  // namespace adstest
