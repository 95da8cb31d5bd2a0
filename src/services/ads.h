#pragma once
// The ad manager: interstitials between levels under capping rules, and rewarded videos on
// request with a callback that tells the requester how the video ended.
#include <cstdint>
#include <functional>
#include <string>

#include "core/singleton.h"

namespace Kelu {

enum class InterstitialState : int32_t { NotReady = 0, LoadFailed = 1, Available = 2 };
enum class RewardedVideoState : int32_t { Closed = 0, NotReady = 1, Failed = 2, Watched = 3 };

class Ads : public Singleton<Ads> {
 public:
  using RewardedVideoCallback = std::function<void(RewardedVideoState)>;

  void Init(const std::string& appKey);
  bool Initialized() const { return initialized; }

  // The game state permits an interstitial on screen now (false while a level is played).
  bool InterstitialAllowed() const { return interstitialAllowed; }
  void SetInterstitialAllowed(bool allowed);

  void ShowInterstitial();
  void ShowRewardedVideo(const std::string& place, RewardedVideoCallback callback);

 private:
  bool initialized = false;
  bool interstitialAllowed = false;
};

}  // namespace Kelu
