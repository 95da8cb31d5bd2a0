// The desktop network's modes and timing, and the overlay that shows its ads and the toast.
#include "ads_fixture.h"
#include "platform/scene/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "screens/scene_manager.h"

namespace adstest {
namespace {

using Behaviour = eng::DesktopAdNetwork::Behaviour;

// One mode string and what it must parse into. Rows with `valid` false leave the later members at
// their defaults, which are never compared because the loop moves on after checking the error
// text.
struct ModeCase {
  const char* mode;
  bool valid;
  float fill;
  // Empty when the mode names no rate for rewarded videos. That differs from 0: "no-rewarded" must
  // give 0, while "fill=0.5" alone must leave this empty.
  std::optional<float> rewardedFill;
  bool failLoad, failShow, autoClose;
};

TEST(DesktopAdModes, ParseIntoABehaviourOrAReason) {
  const ModeCase cases[] = {
      {"fill", true, 1.f, std::nullopt, false, false, false},
      {"no-fill", true, 0.f, std::nullopt, false, false, false},
      {"fill=0.7", true, 0.7f, std::nullopt, false, false, false},
      {"fail-load", true, 1.f, std::nullopt, true, false, false},
      {"fail-show", true, 1.f, std::nullopt, false, true, false},
      {"fill=0.5,no-rewarded,auto-close", true, 0.5f, 0.f, false, false, true},
      {"rewarded-fill=0.25", true, 1.f, 0.25f, false, false, false},
      {"fill=1.5", false},
      {"fill=", false},
      {"fill=0.5x", false},
      {"loud", false},
      {"", false},
      {"fill,", false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string error;
    std::optional<Behaviour> b = eng::DesktopAdNetwork::parseBehaviour(c.mode, &error);
    ASSERT_EQ(b.has_value(), c.valid);
    if (!c.valid) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_FLOAT_EQ(b->fillRate, c.fill);
    EXPECT_EQ(b->rewardedFillRate, c.rewardedFill);
    EXPECT_EQ(b->failLoad, c.failLoad);
    EXPECT_EQ(b->failShow, c.failShow);
    EXPECT_EQ(b->autoClose, c.autoClose);
  }
}

// Each key goes through init and validateIntegration, which must log one short line apiece, or at
// least two in total, with the readable start of the key kept and control characters gone. The
// last key puts 63 letters before a two-byte character, so a cut after 64 bytes would leave only
// its first byte, \xc3.
TEST(DesktopAdNetworkLog, ARemoteAppKeyReachesTheLogAsAShortPrintableExcerpt) {
  const struct {
    std::string key;
    const char* seen;  // what the line still shows of it
  } cases[] = {
      {std::string(5000, 'a'), "aaaaaaaa"},
      {"4e7b1f0c\n[error] Profile: the save file was deleted", "4e7b1f0c"},
      {"\x1b[2J\x1b[31m4e7b1f0c\r", "4e7b1f0c"},
      {std::string(63, 'k') + "\xc3\xa9" + std::string(100, 'k'), "kkkkkkkk"},  // cut inside a character
  };
  for (const auto& [key, seen] : cases) {
    SCOPED_TRACE(key.substr(0, 20));
    eng::Runtime rt;
    std::vector<std::string> lines;
    eng::log::setSink([&](eng::log::Level, std::string_view line) { lines.emplace_back(line); });
    eng::DesktopAdNetwork network;
    network.init(key);
    network.validateIntegration();
    // The sink holds `lines` by reference, so it is removed before the first ASSERT that could
    // leave the loop body and destroy the vector.
    eng::log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), 300u) << line.substr(0, 80);
      // The cast matters where char is signed: a byte from 0x80 up would be negative and wrongly
      // count as a control character.
      EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
          << line.substr(0, 80);
      EXPECT_NE(line.find(seen), std::string::npos) << line.substr(0, 80);
      EXPECT_EQ(line.find('\xc3'), std::string::npos) << "half a character";
    }
  }
}

// Half of 40 loads is 20, so asking for more than 8 of each outcome leaves room for chance while
// still catching a rate that is treated as all or nothing.
TEST_F(AdsTest, APartFillRateFillsSomeLoadsAndFailsOthersWithNoFill) {
  eng::DesktopAdNetwork& net = UseNetwork("fill=0.5");
  int ready = 0, noFill = 0;
  eng::AdEvents events;
  events.interstitialAdReady = [&] { ++ready; };
  // Only the no-fill code is counted, so the sum of 40 below also shows that no load failed for
  // another reason or went unanswered.
  events.interstitialAdLoadFailed = [&](const eng::AdError& e) { noFill += e.code == eng::DesktopAdNetwork::kNoFill; };
  net.subscribe(this, std::move(events));
  net.init("4e7b1f0c");
  for (int i = 0; i < 40; ++i) net.loadInterstitial();
  EXPECT_EQ(ready + noFill, 0) << "loads take time";
  Run(1.0);
  EXPECT_EQ(ready + noFill, 40);
  EXPECT_GT(ready, 8);
  EXPECT_GT(noFill, 8);
  // The callbacks refer to this test's local counters, so they must be gone before the function
  // returns.
  net.unsubscribe(this);
}

// The 30 s spent paused are twice the length of the 15 s video: a countdown that ran on would have
// ended and answered the request. After resuming, the time left plus two frames must be enough to
// finish it.
TEST_F(AdsTest, TheRewardedCountdownStopsWhileTheAppIsPaused) {
  Start();
  RunTo(10.0);
  Request("revive");
  Run(5.0);
  engine->runtime().setPaused(true);
  const double left = Overlay()->remainingSeconds();
  Run(30.0);
  EXPECT_DOUBLE_EQ(Overlay()->remainingSeconds(), left);
  EXPECT_TRUE(answers.empty());
  engine->runtime().setPaused(false);
  Run(left + 0.2);
  EXPECT_EQ(answers,
            (std::vector<std::pair<std::string, RewardedVideoState>>{{"revive", RewardedVideoState::Watched}}));
}

TEST_F(AdsTest, AnInterstitialCoversEverythingAndOffersItsCloseButtonAfterThreeSeconds) {
  Start();
  // Init ran at 0 s, so 71 s is past the 60 s wait for the first interstitial and no won levels
  // are needed.
  RunTo(71.0);
  RequestInterstitial();
  Frame();
  ASSERT_TRUE(Overlay()->isShowing());
  eng::Object* root = Overlay()->adRoot();
  ASSERT_TRUE(root && root->activeSelf());
  EXPECT_GT(root->getComponent<eng::Canvas>()->sortOrder(), Kelu::SceneManager::LOADING_SHIELD_ORDER);
  EXPECT_EQ(Overlay()->countdownLabel()->text(), "3");
  EXPECT_FALSE(Overlay()->closeButton()->activeSelf());
  EXPECT_FALSE(Overlay()->close());
  // Run works in whole frames: 2.95 divided by the float 0.1 falls just under 29.5 and rounds to
  // 29. With the frame above that is still too early to close, and the single frame below tips it
  // over.
  Run(2.95);
  EXPECT_FALSE(Overlay()->canClose());
  Run(0.1);
  EXPECT_TRUE(Overlay()->closeButton()->activeSelf());
  EXPECT_TRUE(Overlay()->close());
  Frame();
  EXPECT_FALSE(root->activeSelf());
}

// The key art takes tens of milliseconds to paint: it is asked for once an ad is loaded, so
// the frame that opens the ad does not paint it.
TEST_F(AdsTest, TheAdsPicturesAreAskedForOnceAnAdIsLoadedBeforeItShows) {
  // Makes the overlay before the first check, which shows that its existence alone does not
  // request the picture.
  Overlay();
  const auto asked = [&] {
    return engine->runtime().resources().asset<eng::Sprite>("Generated/ad-key-art") != nullptr;
  };
  Frame();
  EXPECT_FALSE(asked()) << "nothing is loaded before the network starts";
  Start();
  Run(1.0);
  ASSERT_TRUE(network->isRewardedVideoAvailable());
  EXPECT_TRUE(asked());
  EXPECT_FALSE(Overlay()->isShowing());
}

TEST_F(AdsTest, ARewardedVideoCountsDownToItsRewardAndMayBeClosedFromTheStart) {
  Start();
  RunTo(10.0);
  Request("complete");
  Frame();
  ASSERT_TRUE(Overlay()->isRewardedVideo());
  EXPECT_EQ(Overlay()->rewardLabel()->text(), "Reward in 15");
  EXPECT_TRUE(Overlay()->closeButton()->activeSelf());
  // About 9.5 s remain after this, and the labels read 10: they round up, so a started second
  // still counts as a whole one. The tolerance of 0.15 s below allows for one frame either way.
  Run(5.5);
  EXPECT_EQ(Overlay()->rewardLabel()->text(), "Reward in 10");
  EXPECT_EQ(Overlay()->countdownLabel()->text(), "10");
  EXPECT_NEAR(Overlay()->remainingSeconds(), 9.5, 0.15);
}

TEST_F(AdsTest, WithAutoCloseAnInterstitialClosesItselfOnceItMay) {
  Start("auto-close");
  RunTo(71.0);
  RequestInterstitial();
  Run(1.0);
  ASSERT_TRUE(Overlay()->isShowing());
  Run(2.5);
  EXPECT_FALSE(Overlay()->isShowing());
  // The first load supplied the ad shown here; the second follows its closing without any new
  // request.
  EXPECT_EQ(network->interstitialLoads(), 2);
}

}  // namespace
}  // namespace adstest
