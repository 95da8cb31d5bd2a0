/*
 * Runs the countdown of the revive offer and handles its answers. Init refills the ring and starts
 * a linear tween whose updates rewrite the number and whose end calls Close, as declining does.
 * Revive pauses that tween while a video is requested, then closes the offer or resumes the
 * countdown.
 */
#include "screens/revive/ui_revive.h"

#include <string>

#include "core/need.h"
#include "gameplay/gameplay.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/scene_manager.h"

namespace Kelu {

void UIRevive::Init(const std::any&) {
  // Every opening counts the whole time down again.
  tween.kill();
  eng::UiImage* ring = fillImage.get();
  if (ring) ring->setFillAmount(1.f);
  ShowTime();
  if (!ring) return;
  tween = eng::Tweens::fillAmount(*ring, 0.f, time)
              .setEase(eng::Ease::Linear)
              .onUpdate([this] { ShowTime(); })
              .onComplete([this] { Close(); });
}

void UIRevive::ShowTime() {
  eng::Text* text = txtTime.get();
  if (!text) return;
  const float fill = fillImage ? fillImage->fillAmount() : 1.f;
  // The cast cuts the fraction off: a fill of 0.99 of 5 seconds is 4.95 and shows 4, and the last
  // second shows 0.
  text->setText(std::to_string(static_cast<int>(fill * time)));
}

void UIRevive::Revive() {
  tween.pause();
  // The answer may come after the screen is gone, so the reference is checked before use.
  eng::Ref<UIRevive> self(this);
  auto answered = [self](RewardedVideoState state) {
    UIRevive* screen = self.get();
    if (state == RewardedVideoState::Watched) {
      if (screen) screen->tween.kill();
      if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::Revive);
      if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Revive();
    } else if (screen) {
      // Not watched: the ring goes on from where it stood.
      screen->tween.play();
    }
  };
  if (rewardedVideo)
    rewardedVideo("revive", std::move(answered));
  else if (Ads* ads = KELU_NEED(Ads))
    ads->ShowRewardedVideo("revive", std::move(answered));
}

void UIRevive::Close() {
  // Stopped first, so that the countdown cannot run out and close the offer a second time.
  tween.kill();
  if (interstitial)
    interstitial();
  else if (Ads* ads = KELU_NEED(Ads))
    ads->ShowInterstitial();
  SceneManager* scenes = KELU_NEED(SceneManager);
  if (!scenes) return;
  scenes->CloseScene(SceneID::Revive);
  // The same level again from its start; the rebuilt gameplay takes the shield down.
  scenes->ShowLoading(false, 1.f, [] {
    if (SceneManager* manager = KELU_NEED(SceneManager)) manager->ReloadScene(SceneID::Gameplay);
  });
}

}  // namespace Kelu
