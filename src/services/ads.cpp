/*
 * Runs interstitials and rewarded videos as a state machine moved on by the network's events. Init
 * subscribes and starts the first load; after that a request either shows a loaded interstitial or
 * starts a load that OnInterstitialAdReady finishes by showing it. requestingInterstitial marks a
 * load under way and showingInterstitial a show waiting for one, and new interstitial requests are
 * refused while either is set. A rewarded request stores its callback until a close or failure
 * event takes it out and answers it. While interstitialAsRewardedVideo is set, interstitial events
 * are routed to the rewarded side.
 */
#include "services/ads.h"

#include <utility>

#include "core/need.h"
#include "data/config.h"
#include "data/profile.h"
#include "data/statistics.h"
#include "platform/scene/runtime.h"
#include "platform/services/ad_service.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "services/analytics.h"

namespace Kelu {
namespace {

eng::AdNetwork& Network() { return eng::Runtime::current().services().ads(); }

// With no Analytics alive the event is dropped; nothing is queued here.
void Log(const char* name) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name);
}
void LogPlace(const char* name, const std::string& place) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(name, "place", place);
}

// The hook is null until a scene manager installs it, and requests then simply run without a
// shield.
void ShowLoadingShield() {
  if (Ads::OnShowLoadingRequested) Ads::OnShowLoadingRequested(true, 0.7f);
}
void HideLoadingShield() {
  if (Ads::OnHideLoadingRequested) Ads::OnHideLoadingRequested();
}

// A handler that reaches the manager only while it lives; the network outlives every run.
template <class... Args>
std::function<void(Args...)> Forward(eng::Ref<Ads> self, void (Ads::*handler)(Args...)) {
  // Args is deduced from the handler's own signature, so one template serves handlers with and
  // without arguments, and a const reference is passed on as a reference.
  return [self, handler](Args... args) {
    if (Ads* ads = self.get()) (ads->*handler)(args...);
  };
}

}  // namespace

float Ads::Now() { return static_cast<float>(eng::Runtime::current().time().realtimeSinceStartup()); }

// Subscribes before starting the network, so events raised during its init already have a
// receiver. The user id is also set before init.
void Ads::Init(const std::string& appKey) {
  eng::AdNetwork& network = Network();
  const eng::Ref<Ads> self(this);
  eng::AdEvents events;
  events.rewardedVideoAdShowFailed = Forward(self, &Ads::OnRewardedVideoAdShowFailed);
  events.rewardedVideoAdOpened = Forward(self, &Ads::OnRewardedVideoAdOpened);
  events.rewardedVideoAdClosed = Forward(self, &Ads::OnRewardedVideoAdClosed);
  events.rewardedVideoAdStarted = Forward(self, &Ads::OnRewardedVideoAdStarted);
  events.rewardedVideoAdEnded = Forward(self, &Ads::OnRewardedVideoAdEnded);
  events.rewardedVideoAdRewarded = Forward(self, &Ads::OnRewardedVideoAdRewarded);
  events.rewardedVideoAdClicked = Forward(self, &Ads::OnRewardedVideoAdClicked);
  events.rewardedVideoAvailabilityChanged = Forward(self, &Ads::OnRewardedVideoAvailabilityChanged);
  events.interstitialAdReady = Forward(self, &Ads::OnInterstitialAdReady);
  events.interstitialAdLoadFailed = Forward(self, &Ads::OnInterstitialAdLoadFailed);
  events.interstitialAdOpened = Forward(self, &Ads::OnInterstitialAdOpened);
  events.interstitialAdClosed = Forward(self, &Ads::OnInterstitialAdClosed);
  events.interstitialAdShowSucceeded = Forward(self, &Ads::OnInterstitialAdShowSucceeded);
  events.interstitialAdShowFailed = Forward(self, &Ads::OnInterstitialAdShowFailed);
  events.interstitialAdClicked = Forward(self, &Ads::OnInterstitialAdClicked);
  network.subscribe(this, std::move(events));

  network.setUserId(network.advertiserId());
  network.init(appKey);

  if (interstitialLoadDelayTime > 0.f)
    startRoutine(LoadAfterDelay(interstitialLoadDelayTime));
  else
    LoadInterstitial(false);

  initialized = true;
  network.validateIntegration();
  // Both capping rules count from this moment and not from zero. With 12 plays on record and
  // GamesForInterstitial at 5, the play rule first allows an ad at 17 plays.
  if (Statistics* statistics = KELU_NEED(Statistics)) nPlaysUntilLastInterstitial = statistics->PlayCount();
  lastInterstitialShowTime = Now();
}

eng::Routine Ads::LoadAfterDelay(float seconds) {
  co_await eng::WaitForSeconds{seconds};
  LoadInterstitial(false);
}

bool Ads::RewardedVideoReady() const { return initialized && Network().isRewardedVideoAvailable(); }

// True when no load is running and no show is waiting. It doesn't say that an ad is loaded.
bool Ads::InterstitialValid() const { return initialized && !showingInterstitial && !requestingInterstitial; }

// Being a VIP, a pending load or show, and a recent rewarded video each rule an ad out. After
// that, either enough plays or enough time is sufficient. InterstitialAllowed is not looked at
// here but at the moment of showing.
bool Ads::CanShowInterstitial() const {
  if (Profile* profile = KELU_NEED(Profile); profile && profile->VIP()) return false;
  if (!initialized || showingInterstitial || requestingInterstitial) return false;
  Config* config = KELU_NEED(Config);
  Statistics* statistics = KELU_NEED(Statistics);
  if (!config || !statistics) return false;
  const float now = Now();
  // The last video time starts at zero, the start of the app, so this also holds interstitials
  // back early on: with a capping of 30 seconds, none appears in the app's first 30.
  if (now - lastRewardedVideoShowTime < config->InterstitialRewardedVideoCappingTime) return false;
  if (statistics->PlayCount() - nPlaysUntilLastInterstitial >= config->GamesForInterstitial) return true;
  // The first interstitial has its own waiting time, measured from Init. Once one has been shown,
  // the regular time applies, measured from that show.
  const float capping = interstitialShown ? config->InterstitialCappingTime : config->FirstInterstitialCappingTime;
  return now - lastInterstitialShowTime >= capping;
}

// Starts a fresh series of attempts and replaces any waiting show with showImediately, so passing
// false cancels it. The flags are set before the network is called, so that its answer finds them
// in place.
void Ads::LoadInterstitial(bool showImediately) {
  interstitialState = InterstitialState::NotReady;
  nInterstitialAttempts = 0;
  showingInterstitial = showImediately;
  requestingInterstitial = true;
  Network().loadInterstitial();
}

void Ads::ShowInterstitial() {
  if (!CanShowInterstitial()) return;
  // Logged after the capping check, so the event counts only requests that the rules let through.
  Log("ad_fs_requested");
  if (Network().isInterstitialReady()) {
    showingInterstitial = false;
    ShowReadyInterstitial();
    return;
  }
  // Records how the last load stood when no ad was ready, before the new load resets that state.
  switch (interstitialState) {
    case InterstitialState::Available: Log("ad_fs_ready"); break;
    case InterstitialState::LoadFailed: Log("ad_fs_load_failed"); break;
    case InterstitialState::NotReady: Log("ad_fs_not_ready"); break;
  }
  LoadInterstitial(true);
}

// Reached directly from a request or later from OnInterstitialAdReady. The permission is tested
// here because a level may have started while the ad was loading.
void Ads::ShowReadyInterstitial() {
  if (!interstitialAllowed) {
    // Dropped rather than kept: a pending show would otherwise pop up the moment play ends (a
    // crash or a win), or block every later request for the rest of the run.
    showingInterstitial = false;
    return;
  }
  showingInterstitial = false;
  try {
    Network().showInterstitial();
  } catch (...) {
    // A failing network must never take the game down; the ad is simply not shown.
  }
}

void Ads::RetryInterstitial() {
  if (interstitialAsRewardedVideo) {
    OnRewardedVideoFailed();
    interstitialAsRewardedVideo = false;
    Log("fs_as_rw_failed");
    return;
  }
  ++nInterstitialAttempts;
  if (nInterstitialAttempts < maxInterstitialAttempts) {
    Network().loadInterstitial();
    return;
  }
  showingInterstitial = false;
  requestingInterstitial = false;
}

void Ads::ShowRewardedVideo(const std::string& place, RewardedVideoCallback callback) {
  rewardedVideoTriggerPlace = place;
  LogPlace("ad_rw_clicked", place);
  // The stored callback doubles as the mark of a pending video. The newcomer is answered at once,
  // and the stored callback and outcome stay with the running one.
  if (rewardedVideoCallback) {
    if (callback) callback(RewardedVideoState::Closed);
    return;
  }
  eng::AdNetwork& network = Network();
  const bool rewarded = RewardedVideoReady();
  bool fallback = false;
  if (!rewarded) {
    Config* config = KELU_NEED(Config);
    fallback = config && config->InterstitialAsRewadedVideo && initialized && !showingInterstitial &&
               !requestingInterstitial && network.isInterstitialReady();
  }
  if (!rewarded && !fallback) {
    Log("ad_rw_not_available");
    if (callback) callback(RewardedVideoState::NotReady);
    ShowRewardedVideoFailMessage();
    return;
  }
  // Closed is the outcome unless an event raises it to Watched, so a player who leaves early gets
  // Closed. Outcome and callback are in place before the show, ready for its events.
  rewardedVideoState = RewardedVideoState::Closed;
  rewardedVideoCallback = std::move(callback);
  ShowLoadingShield();
  if (network.isRewardedVideoAvailable()) {
    network.showRewardedVideo();
  } else {
    interstitialAsRewardedVideo = true;
    network.showInterstitial();
  }
}

void Ads::ShowMessage(const std::string& msg) { eng::Runtime::current().services().device().showToast(msg); }

void Ads::ShowRewardedVideoFailMessage() { ShowMessage(REWARDED_VIDEO_FAIL_MESSAGE); }

// The shield comes down before the requester is called. A new request made inside the callback
// raises it again, and hiding it afterwards would uncover that request.
void Ads::OnRewardedVideoFailed() {
  ShowRewardedVideoFailMessage();
  HideLoadingShield();
  // Taken out before the call: the requester may ask for the next video from inside it.
  RewardedVideoCallback callback = std::exchange(rewardedVideoCallback, nullptr);
  if (callback) callback(RewardedVideoState::Failed);
}

// ---- Rewarded video events ----------------------------------------------------------------------

void Ads::OnRewardedVideoAdShowFailed(const eng::AdError&) {
  Log("ad_rw_show_failed");
  OnRewardedVideoFailed();
}

void Ads::OnRewardedVideoAdOpened() {
  LogPlace("ad_rw_shown", rewardedVideoTriggerPlace);
  HideLoadingShield();
}

void Ads::OnRewardedVideoAdClosed() {
  HideLoadingShield();
  // The outcome is read before the requester runs: it may start another request.
  const RewardedVideoState state = rewardedVideoState;
  // Flag and place are copied for the log line below, since a request made inside the callback can
  // overwrite them.
  const bool asInterstitial = interstitialAsRewardedVideo;
  const std::string place = rewardedVideoTriggerPlace;
  RewardedVideoCallback callback = std::exchange(rewardedVideoCallback, nullptr);
  if (callback) callback(state);
  // Only a watched video restarts the capping and is logged. One closed early leaves the
  // interstitial timing as it was.
  if (state != RewardedVideoState::Watched) return;
  lastRewardedVideoShowTime = Now();
  LogPlace(asInterstitial ? "fs_as_rw_watched" : "ad_rw_watched", place);
}

void Ads::OnRewardedVideoAdStarted() {}

// Either this event or the rewarded one is enough, provided it comes before the close, where the
// outcome is read.
void Ads::OnRewardedVideoAdEnded() { rewardedVideoState = RewardedVideoState::Watched; }

void Ads::OnRewardedVideoAdRewarded(const eng::AdPlacement&) { rewardedVideoState = RewardedVideoState::Watched; }

void Ads::OnRewardedVideoAdClicked(const eng::AdPlacement&) {}

// Availability is not stored, because RewardedVideoReady asks the network each time.
void Ads::OnRewardedVideoAvailabilityChanged(bool) {}

// ---- Interstitial events ------------------------------------------------------------------------

void Ads::OnInterstitialAdReady() {
  // An ad loaded in advance only changes the state and stays with the network. It is shown right
  // away only if a request was waiting for it.
  interstitialState = InterstitialState::Available;
  requestingInterstitial = false;
  if (showingInterstitial) ShowReadyInterstitial();
}

void Ads::OnInterstitialAdLoadFailed(const eng::AdError&) {
  interstitialState = InterstitialState::LoadFailed;
  RetryInterstitial();
}

void Ads::OnInterstitialAdOpened() {}

void Ads::OnInterstitialAdClosed() {
  if (interstitialAsRewardedVideo) {
    // The stand-in counts as watched however soon the player closed it.
    lastRewardedVideoShowTime = Now();
    rewardedVideoState = RewardedVideoState::Watched;
    OnRewardedVideoAdClosed();
    interstitialAsRewardedVideo = false;
  }
  LoadInterstitial(false);
}

void Ads::OnInterstitialAdShowSucceeded() {
  if (interstitialAsRewardedVideo) {
    LogPlace("fs_as_rw_shown", rewardedVideoTriggerPlace);
    return;
  }
  if (Statistics* statistics = Statistics::Instance()) nPlaysUntilLastInterstitial = statistics->PlayCount();
  Log("ad_fs_shown");
  lastInterstitialShowTime = Now();
  interstitialShown = true;
}

void Ads::OnInterstitialAdShowFailed(const eng::AdError&) {
  Log("ad_fs_show_failed");
  RetryInterstitial();
}

void Ads::OnInterstitialAdClicked() {
  if (!interstitialAsRewardedVideo) Log("ad_fs_clicked");
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Ads::onApplicationPause(bool paused) { Network().onApplicationPause(paused); }

// The network holds the handlers under this pointer as their key, so they are removed before the
// singleton is torn down.
void Ads::onDestroy() {
  Network().unsubscribe(this);
  Singleton<Ads>::onDestroy();
}

}  // namespace Kelu
