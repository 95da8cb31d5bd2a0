#pragma once
// Desktop stand-in for the ad network. Loads take a short time on the engine clock and fill by
// chance (a seeded draw of its own, so the game's randomness is untouched); shows put an ad "on
// screen" that its overlay (desktop_ad_overlay.h) draws and the player (or a bot) closes:
//   interstitial    opened + show succeeded; closable once `interstitialCloseAfter` has passed
//   rewarded video  opened + started; a countdown of `rewardedSeconds`, closable at any time.
//                   Run out: ended, rewarded, closed. Closed first: closed alone.
// Rewarded videos load by themselves from init on, and again after each show or failed load.
// The countdown stops while the app is paused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/random.h"
#include "platform/services/ad_service.h"

namespace eng {

class DesktopAdNetwork : public AdNetwork {
 public:
  struct Behaviour {
    float fillRate = 1.f;                   // chance that a load brings an ad
    std::optional<float> rewardedFillRate;  // rewarded videos fill apart from interstitials
    bool failLoad = false;                  // every load fails with a network error
    bool failShow = false;                  // every show fails
    bool autoClose = false;                 // ads close themselves as soon as they may (runs without a player)
    double loadSeconds = 0.8;
    double rewardedRetrySeconds = 5.0;  // after a rewarded load that brought nothing
    double interstitialCloseAfter = 3.0;
    double rewardedSeconds = 15.0;
    uint64_t seed = 1;
  };

  enum class Showing { None, Interstitial, RewardedVideo };

  // Error codes of the events.
  static constexpr int kNoFill = 509;
  static constexpr int kNetworkError = 520;
  static constexpr int kNotInitialized = 508;
  static constexpr int kNothingToShow = 1023;
  static constexpr int kShowFailed = 1022;

  DesktopAdNetwork() : DesktopAdNetwork(Behaviour{}) {}
  explicit DesktopAdNetwork(Behaviour behaviour);
  ~DesktopAdNetwork() override;

  // A behaviour from a mode text of comma-separated words:
  //   fill        every load fills (the default)     no-fill     no load fills
  //   fill=F      a load fills with chance F, 0..1   fail-load   loads fail with a network error
  //   fail-show   every show fails                   auto-close  ads close as soon as they may
  //   rewarded-fill=F   rewarded videos fill with chance F (default: as interstitials)
  //   no-rewarded       no rewarded video ever loads
  // Null (with `error` set) for a text that is not such a list.
  static std::optional<Behaviour> parseBehaviour(std::string_view mode, std::string* error = nullptr);

  Behaviour& behaviour() { return behaviour_; }

  std::string advertiserId() override;
  void setUserId(const std::string& id) override;
  void init(const std::string& appKey) override;
  void validateIntegration() override;
  void loadInterstitial() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo() override;
  void onApplicationPause(bool paused) override;
  // An interstitial that may be closed closes; a rewarded video is left to its close button.
  bool takeBackKey() override;

  // ---- The ad on screen, for the overlay and bots ------------------------------------------
  Showing showing() const { return showing_; }
  // Seconds until the close button shows (interstitial) or the reward is earned (rewarded).
  double remainingSeconds() const;
  // The whole countdown of the ad on screen.
  double countdownSeconds() const;
  bool canClose() const;
  // The player closes the ad; false when nothing is on screen or it may not be closed yet.
  bool close();
  // The player taps the ad.
  void click();

  // ---- What the game asked for ----------------------------------------------------------------
  bool initialized() const { return initialized_; }
  const std::string& appKey() const { return appKey_; }
  const std::string& userId() const { return userId_; }
  bool paused() const { return paused_; }
  int interstitialLoads() const { return interstitialLoads_; }
  int interstitialShows() const { return interstitialShows_; }
  int rewardedShows() const { return rewardedShows_; }

 private:
  void loadRewardedVideo(double delay);
  // The outcome of a load: nullopt when it fills, else the error it fails with.
  std::optional<AdError> drawLoad(float fillRate);
  void startCountdown(double seconds);
  void countdownEnded();
  void takeDown();
  double now() const;
  const void* countdownTag() const { return &countdownEnd_; }

  Behaviour behaviour_;
  Random random_;
  std::string appKey_;
  std::string userId_;
  bool initialized_ = false;
  bool interstitialReady_ = false;
  bool rewardedAvailable_ = false;
  bool rewardedLoading_ = false;
  bool paused_ = false;
  Showing showing_ = Showing::None;
  double countdown_ = 0.0;     // length of the ad's countdown
  double countdownEnd_ = 0.0;  // engine time it ends at, while running
  bool countdownDone_ = false;
  std::optional<double> pausedRemaining_;
  int interstitialLoads_ = 0;
  int interstitialShows_ = 0;
  int rewardedShows_ = 0;
};

}  // namespace eng
