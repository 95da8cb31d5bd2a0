#pragma once
// The ad-mediation network: interstitials the game loads and shows, and rewarded videos the
// network keeps loaded by itself. Outcomes arrive as events on the main thread, never inside the
// call that caused them. The running engine's network is Runtime::current().services().ads().
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

struct AdError {
  int code = 0;
  std::string description;
};

// The reward a rewarded-video placement grants.
struct AdPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

// One handler per network event; an empty handler skips its event.
struct AdEvents {
  std::function<void(const AdError&)> rewardedVideoAdShowFailed;
  std::function<void()> rewardedVideoAdOpened;
  std::function<void()> rewardedVideoAdClosed;
  std::function<void()> rewardedVideoAdStarted;
  std::function<void()> rewardedVideoAdEnded;
  std::function<void(const AdPlacement&)> rewardedVideoAdRewarded;
  std::function<void(const AdPlacement&)> rewardedVideoAdClicked;
  std::function<void(bool available)> rewardedVideoAvailabilityChanged;
  std::function<void()> interstitialAdReady;
  std::function<void(const AdError&)> interstitialAdLoadFailed;
  std::function<void()> interstitialAdOpened;
  std::function<void()> interstitialAdClosed;
  std::function<void()> interstitialAdShowSucceeded;
  std::function<void(const AdError&)> interstitialAdShowFailed;
  std::function<void()> interstitialAdClicked;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // One subscriber at a time; `owner` lets it unsubscribe without dropping a newer subscriber.
  void subscribe(const void* owner, AdEvents events) {
    owner_ = owner;
    events_ = std::move(events);
  }
  void unsubscribe(const void* owner) {
    if (owner != owner_) return;
    owner_ = nullptr;
    events_ = {};
  }
  bool subscribed() const { return owner_ != nullptr; }

  virtual std::string advertiserId() = 0;
  virtual void setUserId(const std::string& id) = 0;
  virtual void init(const std::string& appKey) = 0;
  // A self-check of the integration that only logs.
  virtual void validateIntegration() = 0;
  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;
  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo() = 0;
  virtual void onApplicationPause(bool paused) = 0;
  // The back key, offered before the game gets it. An ad on screen takes it, as on a phone;
  // false when no ad is on screen.
  virtual bool takeBackKey() { return false; }

 protected:
  // Calls the subscriber's handler for one event. The handler is copied first: it may subscribe
  // anew while it runs.
  template <class... Args>
  void emit(std::function<void(Args...)> AdEvents::*event, const std::decay_t<Args>&... args) {
    std::function<void(Args...)> handler = events_.*event;
    if (handler) handler(args...);
  }

 private:
  const void* owner_ = nullptr;
  AdEvents events_;
};

}  // namespace eng
