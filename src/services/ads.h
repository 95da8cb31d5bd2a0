#pragma once
// The ad manager: interstitials between levels under capping rules, and rewarded videos on
// request with a callback that tells the requester how the video ended. It keeps one interstitial
// loaded in advance. When no rewarded video is available, a remote switch lets a loaded
// interstitial stand in for it. Nothing happens before Init, which the settled remote
// configuration calls once. Main thread only: the network's events arrive there.
#include <cstdint>
#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/scene/routine.h"

namespace eng {
struct AdError;
struct AdPlacement;
}  // namespace eng

namespace Kelu {

// How the last interstitial load ended.
enum class InterstitialState : int32_t { NotReady = 0, LoadFailed = 1, Available = 2 };
// The progress of the rewarded video in progress, and the answer its requester gets.
enum class RewardedVideoState : int32_t { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };

class Ads : public Singleton<Ads> {
 public:
  using RewardedVideoCallback = std::function<void(RewardedVideoState)>;

  static constexpr const char* REWARDED_VIDEO_FAIL_MESSAGE = "Video ads are not available. Please try again later";

  float interstitialLoadDelayTime = 3.f;  // between Init and the first interstitial load
  int maxInterstitialAttempts = 3;        // load attempts per LoadInterstitial

  void Init(const std::string& appKey);
  bool Initialized() const { return initialized; }

  // The loading shield that covers a rewarded-video request until the video answers. The screens
  // sit above this folder; the scene manager puts its shield here when it wakes.
  static inline void (*OnShowLoadingRequested)(bool loadingAnimationEnabled, float opacity) = nullptr;
  static inline void (*OnHideLoadingRequested)() = nullptr;

  // The game state permits an interstitial on screen now (false while a level is played).
  bool InterstitialAllowed() const { return interstitialAllowed; }
  void SetInterstitialAllowed(bool allowed) { interstitialAllowed = allowed; }

  bool RewardedVideoReady() const;
  bool CanShowInterstitial() const;
  bool InterstitialValid() const;

  // Shows an interstitial when the capping rules allow it, at once or as soon as one has loaded.
  void ShowInterstitial();
  // `callback` gets how the video ended; a request made while another is pending gets Closed
  // at once and leaves that one running.
  void ShowRewardedVideo(const std::string& place, RewardedVideoCallback callback);

  void LoadInterstitial(bool showImediately = false);
  // A show that meets InterstitialAllowed false is dropped; the loaded ad waits for the next one.
  void ShowReadyInterstitial();
  void ShowMessage(const std::string& msg);
  void ShowRewardedVideoFailMessage();

  // ---- The network's events -------------------------------------------------------------------
  void OnRewardedVideoAdShowFailed(const eng::AdError& error);
  void OnRewardedVideoAdOpened();
  void OnRewardedVideoAdClosed();
  void OnRewardedVideoAdStarted();
  void OnRewardedVideoAdEnded();
  void OnRewardedVideoAdRewarded(const eng::AdPlacement& placement);
  void OnRewardedVideoAdClicked(const eng::AdPlacement& placement);
  void OnRewardedVideoAvailabilityChanged(bool available);
  void OnInterstitialAdReady();
  void OnInterstitialAdLoadFailed(const eng::AdError& error);
  void OnInterstitialAdOpened();
  void OnInterstitialAdClosed();
  void OnInterstitialAdShowSucceeded();
  void OnInterstitialAdShowFailed(const eng::AdError& error);
  void OnInterstitialAdClicked();

  // ---- State, for tools and tests -------------------------------------------------------------
  InterstitialState InterstitialLoadState() const { return interstitialState; }
  bool ShowingInterstitial() const { return showingInterstitial; }
  bool RequestingInterstitial() const { return requestingInterstitial; }
  bool RewardedVideoPending() const { return static_cast<bool>(rewardedVideoCallback); }

  void onApplicationPause(bool paused) override;
  void onDestroy() override;

 private:
  // Real time since the app started: capping is not slowed by the game's time scale.
  static float Now();
  eng::Routine LoadAfterDelay(float seconds);
  void RetryInterstitial();
  void OnRewardedVideoFailed();

  int nInterstitialAttempts = 0;
  bool interstitialShown = false;
  bool showingInterstitial = false;
  bool requestingInterstitial = false;
  bool interstitialAsRewardedVideo = false;
  float lastInterstitialShowTime = 0.f;
  float lastRewardedVideoShowTime = 0.f;
  int32_t nPlaysUntilLastInterstitial = 0;
  InterstitialState interstitialState = InterstitialState::NotReady;
  bool interstitialAllowed = false;
  RewardedVideoCallback rewardedVideoCallback;
  RewardedVideoState rewardedVideoState = RewardedVideoState::Closed;
  std::string rewardedVideoTriggerPlace;
  bool initialized = false;
};

}  // namespace Kelu
