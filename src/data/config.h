#pragma once
// The game's tunable settings: play-feel values with code defaults, and service settings that the
// remote configuration may override once its fetch has ended.
#include <glm/vec3.hpp>
#include <functional>
#include <string>

#include "core/build_settings.h"
#include "core/singleton.h"
#include "platform/services/remote_default.h"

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

  // Services that start once the configuration has settled but live in subsystems built on top of
  // this one; start-up (or the service itself, when it is created) sets the hook. An empty hook
  // is skipped.
  std::function<void(const std::string& appKey)> OnAdsStartRequested;  // Ads.Init(AdAppKey)
  std::function<void()> OnMainScenesRequested;                         // SceneManager.LoadMainScene()

  // Registers the remote defaults and starts a fetch; the completion handler copies the values.
  void Init();
  // The way to the home screen when the remote configuration is not usable: the built-in values
  // stay, and the settled-configuration steps run (music default, ConfigsLoaded, ads, main
  // scenes) without touching the remote or analytics services. Callable from any thread; the
  // steps run on the main thread in the next frame.
  void StartWithBuiltInValues();
  void UpdateUserProperties();

  // The defaults registered with the remote configuration, in registration order.
  static eng::RemoteDefaults DefaultTable();
  // An analytics property value: `value` rounded to the nearest integer, halves to even.
  static std::string RoundedDecimal(float value);

  // The fetch's completion handler; runs on the main thread, once.
  void OnFetchCompleted();

 private:
  void FinishStart();
  void StartSettledServices();
  bool handled = false;
};

}  // namespace Kelu
