/*
 * Simulates an ad network with timers on the shared ServiceClock, whose callbacks change the state
 * and emit the events. A load sets a ready flag, a show spends it and starts a countdown, and
 * closing clears the screen state. Rewarded videos load again by themselves after a close or a
 * failed load, while interstitials wait for the game to ask. Both kinds share one showing state,
 * so one ad at most is up. The countdown has a timer tag of its own, so it can be cancelled
 * without losing pending loads and shows.
 */
#include "platform/services/desktop_ad_network.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/services/service_clock.h"

namespace eng {
namespace {

const AdPlacement& rewardPlacement() {
  static const AdPlacement placement{"DefaultRewardedVideo", "Virtual Item", 1};
  return placement;
}

// strtof rather than the floating-point from_chars, which the web build's libc++ lacks; the
// game never changes the C locale, so the decimal point is always '.'.
bool parseChance(std::string_view text, float& out) {
  // Only plain decimals, as from_chars reads them: no sign, blanks or hexadecimal.
  if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos) return false;
  // strtof needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  out = std::strtof(copy.c_str(), &end);
  // The end check refuses partly read text: "0.5e" stops at the 'e'. errno, cleared above, catches
  // values out of float range.
  return errno == 0 && end == copy.c_str() + copy.size() && out >= 0.f && out <= 1.f;
}

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(Behaviour behaviour) : behaviour_(behaviour), random_(behaviour.seed) {}

// The timer callbacks capture this, so both tags must be cancelled before the object goes.
DesktopAdNetwork::~DesktopAdNetwork() {
  ServiceClock::shared().cancel(this);
  ServiceClock::shared().cancel(countdownTag());
}

// Words apply from left to right and a later one wins: "fill,fill=0.5" ends at 0.5. Any bad word
// rejects the whole text, and so does an empty one, as in "" or "fill,".
std::optional<DesktopAdNetwork::Behaviour> DesktopAdNetwork::parseBehaviour(std::string_view mode, std::string* error) {
  Behaviour b;
  auto fail = [&](std::string why) -> std::optional<Behaviour> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::size_t start = 0;
  // With <=, a trailing comma still yields its empty last word; the loop ends once start is size +
  // 1.
  while (start <= mode.size()) {
    std::size_t comma = mode.find(',', start);
    if (comma == std::string_view::npos) comma = mode.size();
    std::string_view word = mode.substr(start, comma - start);
    start = comma + 1;
    if (word == "fill") {
      b.fillRate = 1.f;
    } else if (word == "no-fill") {
      b.fillRate = 0.f;
    } else if (word.rfind("fill=", 0) == 0) {
      if (!parseChance(word.substr(5), b.fillRate))
        return fail("ad fill rate must be a number from 0 to 1, got '" + std::string(word.substr(5)) + "'");
    } else if (word.rfind("rewarded-fill=", 0) == 0) {
      float rate = 0.f;
      if (!parseChance(word.substr(14), rate))
        return fail("rewarded fill rate must be a number from 0 to 1, got '" + std::string(word.substr(14)) + "'");
      b.rewardedFillRate = rate;
    } else if (word == "no-rewarded") {
      b.rewardedFillRate = 0.f;
    } else if (word == "fail-load") {
      b.failLoad = true;
    } else if (word == "fail-show") {
      b.failShow = true;
    } else if (word == "auto-close") {
      b.autoClose = true;
    } else {
      return fail("unknown ad mode '" + std::string(word) +
                  "' (fill, no-fill, fill=F, rewarded-fill=F, no-rewarded, fail-load, fail-show, auto-close)");
    }
  }
  return b;
}

// Time stands at 0 when no engine is running.
double DesktopAdNetwork::now() const {
  Runtime* rt = Runtime::currentOrNull();
  return rt ? rt->time().unscaledTime() : 0.0;
}

std::string DesktopAdNetwork::advertiserId() { return "00000000-0000-4000-8000-0000000d35c0"; }

void DesktopAdNetwork::setUserId(const std::string& id) { userId_ = id; }

void DesktopAdNetwork::init(const std::string& appKey) {
  // Its ads are seen through the overlay of the run that starts the ads.
  DesktopAdOverlay::ensure();
  // A repeated init keeps the first app key and starts no second load.
  if (initialized_) return;
  appKey_ = appKey;
  initialized_ = true;
  // The key comes from the remote settings.
  log::info("Ad network: started with app key '" + log::excerpt(appKey, 64) + "'");
  loadRewardedVideo(behaviour_.loadSeconds);
}

// The key is taken even when nothing closes: close() refuses an interstitial still counting down,
// and a rewarded video stays up.
bool DesktopAdNetwork::takeBackKey() {
  if (showing_ == Showing::None) return false;
  if (showing_ == Showing::Interstitial) close();
  return true;
}

void DesktopAdNetwork::validateIntegration() {
  log::info(std::string("Ad network integration: desktop network, ") +
            (initialized_ ? "initialised" : "not initialised") + ", app key '" + log::excerpt(appKey_, 64) +
            "', user id '" + log::excerpt(userId_, 64) + "'");
}

// An empty result means the load succeeded. At a rate of 0.25 a draw of 0.2 fills and 0.3 does
// not. A rate of 1 or an earlier error draws no random number, so such loads leave the sequence
// where it was.
std::optional<AdError> DesktopAdNetwork::drawLoad(float fillRate) {
  if (!initialized_) return AdError{kNotInitialized, "Init has not been called"};
  if (behaviour_.failLoad) return AdError{kNetworkError, "Network error: no connection"};
  if (fillRate >= 1.f || random_.value() < fillRate) return std::nullopt;
  return AdError{kNoFill, "No fill"};
}

void DesktopAdNetwork::loadInterstitial() {
  ++interstitialLoads_;
  // Even the failure for a missing init goes through the clock, to keep events out of this call.
  // The outcome is decided when the timer fires, and a failure leaves an ad that was already ready
  // in place.
  ServiceClock::shared().after(
      initialized_ ? behaviour_.loadSeconds : 0.0,
      [this] {
        if (std::optional<AdError> failed = drawLoad(behaviour_.fillRate)) {
          emit(&AdEvents::interstitialAdLoadFailed, *failed);
          return;
        }
        interstitialReady_ = true;
        emit(&AdEvents::interstitialAdReady);
      },
      this);
}

bool DesktopAdNetwork::isInterstitialReady() { return interstitialReady_; }

void DesktopAdNetwork::showInterstitial() {
  ServiceClock::shared().after(
      0.0,
      [this] {
        // Tested when the callback runs, not at the call: of two shows in a row the second finds
        // the first on screen and fails. This test precedes the spending of the ready flag, so a
        // failed show keeps the loaded ad.
        if (showing_ != Showing::None || behaviour_.failShow) {
          emit(&AdEvents::interstitialAdShowFailed, AdError{kShowFailed, "Show failed"});
          return;
        }
        if (!interstitialReady_) {
          emit(&AdEvents::interstitialAdShowFailed, AdError{kNothingToShow, "No ads to show"});
          return;
        }
        // All state is set before the events go out, so a handler that queries the network sees
        // the ad on screen and the ready flag spent.
        interstitialReady_ = false;
        ++interstitialShows_;
        showing_ = Showing::Interstitial;
        startCountdown(behaviour_.interstitialCloseAfter);
        emit(&AdEvents::interstitialAdOpened);
        emit(&AdEvents::interstitialAdShowSucceeded);
      },
      this);
}

bool DesktopAdNetwork::isRewardedVideoAvailable() { return rewardedAvailable_; }

void DesktopAdNetwork::loadRewardedVideo(double delay) {
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  ServiceClock::shared().after(
      delay,
      [this] {
        // Cleared before the retry below, which would otherwise return at the guard and end the
        // loading for good. A failed load emits no event; it only waits and tries again.
        rewardedLoading_ = false;
        if (drawLoad(behaviour_.rewardedFillRate.value_or(behaviour_.fillRate))) {
          loadRewardedVideo(behaviour_.rewardedRetrySeconds);
          return;
        }
        rewardedAvailable_ = true;
        emit(&AdEvents::rewardedVideoAvailabilityChanged, true);
      },
      this);
}

void DesktopAdNetwork::showRewardedVideo() {
  ServiceClock::shared().after(
      0.0,
      [this] {
        if (showing_ != Showing::None || behaviour_.failShow) {
          emit(&AdEvents::rewardedVideoAdShowFailed, AdError{kShowFailed, "Show failed"});
          return;
        }
        if (!rewardedAvailable_) {
          emit(&AdEvents::rewardedVideoAdShowFailed, AdError{kNothingToShow, "No ads to show"});
          return;
        }
        // No reload starts here; the next video is loaded once this one has closed.
        rewardedAvailable_ = false;
        ++rewardedShows_;
        emit(&AdEvents::rewardedVideoAvailabilityChanged, false);
        showing_ = Showing::RewardedVideo;
        startCountdown(behaviour_.rewardedSeconds);
        emit(&AdEvents::rewardedVideoAdOpened);
        emit(&AdEvents::rewardedVideoAdStarted);
      },
      this);
}

void DesktopAdNetwork::startCountdown(double seconds) {
  countdown_ = std::max(0.0, seconds);
  countdownDone_ = false;
  pausedRemaining_.reset();
  // An ad that opens while the application is paused gets no timer; its full length is kept for
  // onApplicationPause(false) to start.
  if (paused_) {
    pausedRemaining_ = countdown_;
    return;
  }
  countdownEnd_ = now() + countdown_;
  ServiceClock::shared().after(
      countdown_, [this] { countdownEnded(); }, countdownTag());
}

void DesktopAdNetwork::countdownEnded() {
  // Set first, because close() lets an interstitial go only when the countdown is done. Without
  // autoClose the interstitial just becomes closable and stays up.
  countdownDone_ = true;
  pausedRemaining_.reset();
  countdownEnd_ = now();
  if (showing_ == Showing::Interstitial) {
    if (behaviour_.autoClose) close();
    return;
  }
  // The video has run out: the reward is earned and the ad closes itself.
  emit(&AdEvents::rewardedVideoAdEnded);
  emit(&AdEvents::rewardedVideoAdRewarded, rewardPlacement());
  // Taken down before the closed event, so its handler finds no ad on screen.
  takeDown();
  emit(&AdEvents::rewardedVideoAdClosed);
  loadRewardedVideo(behaviour_.loadSeconds);
}

void DesktopAdNetwork::onApplicationPause(bool paused) {
  if (paused == paused_) return;
  // Recorded even with no ad up, since startCountdown() reads it later.
  paused_ = paused;
  if (showing_ == Showing::None || countdownDone_) return;
  if (paused) {
    // A 30-second video paused after 12 seconds keeps 18, and on resuming gets a new timer for
    // those 18.
    pausedRemaining_ = remainingSeconds();
    ServiceClock::shared().cancel(countdownTag());
  } else if (pausedRemaining_) {
    const double left = *pausedRemaining_;
    pausedRemaining_.reset();
    countdownEnd_ = now() + left;
    ServiceClock::shared().after(
        left, [this] { countdownEnded(); }, countdownTag());
  }
}

double DesktopAdNetwork::remainingSeconds() const {
  if (showing_ == Showing::None || countdownDone_) return 0.0;
  if (pausedRemaining_) return *pausedRemaining_;
  // The lower bound covers a timer that fires a little late, when the end time has already passed.
  return std::clamp(countdownEnd_ - now(), 0.0, countdown_);
}

double DesktopAdNetwork::countdownSeconds() const { return showing_ == Showing::None ? 0.0 : countdown_; }

// A rewarded video may be closed at any time, an interstitial only after its countdown.
bool DesktopAdNetwork::canClose() const {
  return showing_ == Showing::RewardedVideo || (showing_ == Showing::Interstitial && countdownDone_);
}

bool DesktopAdNetwork::close() {
  if (!canClose()) return false;
  const Showing was = showing_;
  // Stops countdownEnded() from running later, so a rewarded video closed early earns no reward.
  ServiceClock::shared().cancel(countdownTag());
  takeDown();
  if (was == Showing::Interstitial) {
    emit(&AdEvents::interstitialAdClosed);
  } else {
    emit(&AdEvents::rewardedVideoAdClosed);
    loadRewardedVideo(behaviour_.loadSeconds);
  }
  return true;
}

// A click only reports: the ad stays up and its countdown runs on. With no ad showing nothing
// happens.
void DesktopAdNetwork::click() {
  if (showing_ == Showing::Interstitial) emit(&AdEvents::interstitialAdClicked);
  if (showing_ == Showing::RewardedVideo) emit(&AdEvents::rewardedVideoAdClicked, rewardPlacement());
}

// Resets state only. Cancelling the timer and emitting the closed event are left to the callers.
void DesktopAdNetwork::takeDown() {
  showing_ = Showing::None;
  countdown_ = 0.0;
  countdownDone_ = false;
  pausedRemaining_.reset();
}

}  // namespace eng
