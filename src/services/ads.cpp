#include "services/ads.h"

namespace Kelu {

// The ad network lands with the desktop ad service; until then no ad is ever available.
void Ads::Init(const std::string&) { initialized = true; }
void Ads::SetInterstitialAllowed(bool allowed) { interstitialAllowed = allowed; }
void Ads::ShowInterstitial() {}
void Ads::ShowRewardedVideo(const std::string&, RewardedVideoCallback callback) {
  if (callback) callback(RewardedVideoState::NotReady);
}

}  // namespace Kelu
