#pragma once
// The game's tunable settings: play-feel values with code defaults, and service settings that the
// remote configuration may override once its fetch has ended.
#include <glm/vec3.hpp>
#include <string>

#include "core/build_settings.h"
#include "core/singleton.h"

namespace Kelu {

class Config : public Singleton<Config> {
 public:
  float Speed = 8.f;
  float CameraSpeed = 1.5f;
  int VibrationDuration = 25;
  int VibrationAmplitupe = 100;
  int MinLayers = 50;
  int MaxLayers = 150;
  bool ObjectFlyUp = false;
  float ObjectFlyingSpeed = 6.f;
  float ObjectFlyingUpSpeed = 6.f;
  glm::vec3 ObjectFlyingOrientation{0.f, 1.f, 0.f};
  float LayerNumberPerUnit = 3.3f;
  float ObstacleDistance = 1.f;
  bool OrientationUp = false;
  float RandomSize = 0.01f;
  float RandomDistance = 0.01f;
  float RandomAngle = 0.01f;
  int RewardMultiplier = 2;
  bool Initialized = false;
  float InterstitialCappingTime = 60.f;
  float FirstInterstitialCappingTime = 30.f;
  float InterstitialRewardedVideoCappingTime = 60.f;
  bool InterstitialAsRewadedVideo = false;
  int GamesForInterstitial = 10;
  int GamesForRating = 10;
  int ContinueCountDownTime = 5;
  std::string AdAppKey = BuildSettings::DEFAULT_AD_APP_KEY;
  int MiniXPromoWidth = 584;
  int MiniXPromoHeight = 660;
  int MiniXPromoStartHour = -1;
  bool DefaultMusic = false;
  bool TestLevel = false;

  bool MiniXPromoEnabled() const { return false; }

  // Registers the remote defaults and starts a fetch; the completion handler copies the values.
  void Init();
  void UpdateUserProperties();
};

}  // namespace Kelu
