#pragma once
// The offer after a crash: continue the same level by watching a rewarded video before the
// countdown ring runs out. Running out, declining or the back key close the offer, ask for an
// interstitial and rebuild the level from the start behind the loading shield; a watched video
// closes the offer and the gameplay controller revives the slicer. The countdown stands still
// while the video is offered.
#include <any>
#include <functional>
#include <string>

#include "platform/scene/entity.h"
#include "platform/tween/tween.h"
#include "screens/scene.h"
#include "services/ads.h"

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace Kelu {

class UIRevive : public Scene {
 public:
  // Editor references, set by BuildReviveScene (revive_scene_builder.cpp).
  eng::Ref<eng::UiImage> fillImage;  // the countdown ring; fill 1 = the whole time left
  eng::Ref<eng::Text> txtTime;       // whole seconds left
  // Editor-set length of the countdown, which BuildReviveScene leaves at this default (the remote
  // countdown value is not used here).
  float time = 5.f;

  // Where the screen's ad requests go: the ad manager, unless a test answers them itself.
  std::function<void(const std::string& place, Ads::RewardedVideoCallback callback)> rewardedVideo;
  std::function<void()> interstitial;

  // The running countdown.
  const eng::Tween& CountdownTween() const { return tween; }

  void Init(const std::any& data) override;
  void OnBackButtonPressed() override { Close(); }

  // Button handlers: watch the video, or decline.
  void Revive();
  void Close();

 private:
  void ShowTime();

  eng::Tween tween;
};

}  // namespace Kelu
