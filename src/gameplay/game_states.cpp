/*
 * Runs a level's phases: InitState sets up the scenes and starts play, PlayState drives input and
 * the column each frame, and the win and lose states do their work once on entry. Both endings
 * then hand over through timed tweens, to the Complete scene after a win and the Revive scene
 * after a loss. Delayed callbacks that touch the gameplay hold a reference to it and do nothing
 * once it is gone.
 */
#include "gameplay/game_states.h"

#include "core/need.h"
#include "core/saturating.h"
#include "data/config.h"
#include "data/preference.h"
#include "data/profile.h"
#include "data/statistics.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "gameplay/slicer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/tween/tweens.h"
#include "screens/scene_manager.h"
#include "services/ads.h"
#include "services/mini_xpromo_manager.h"
#include "services/sound_manager.h"

namespace Kelu {

void InitState::Enter() {
  SceneManager* scenes = KELU_NEED(SceneManager);
  if (scenes) {
    scenes->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
    scenes->OpenScene(SceneID::GlobalUI, {}, SceneOpenType::Additive);
  }
  // The level is set up while the splash and loading screens still cover it.
  gameplay.Init();
  if (scenes) {
    scenes->HideSplash();
    scenes->HideLoading();
  }
  gameplay.Play();
  // Returns at once: the cross-promotion is switched off in this game (Config::MiniXPromoEnabled).
  if (MiniXPromoManager* promotion = MiniXPromoManager::Instance()) promotion->PrepareVideo();
  Profile* profile = KELU_NEED(Profile);
  Config* config = KELU_NEED(Config);
  Statistics* statistics = KELU_NEED(Statistics);
  // At or past the threshold, not just on it, so a request that could not be shown earlier still
  // gets its chance.
  if (profile && config && statistics && profile->Level() >= config->GamesForRating &&
      !statistics->RatingRequestShown()) {
    // Marked only when the popup can really appear: a build without it asks again later.
    eng::Runtime* rt = eng::Runtime::currentOrNull();
    if (scenes && rt && rt->scenes().hasScene(SceneManager::GetSceneName(SceneID::Rate))) {
      scenes->OpenPopup(SceneID::Rate, {});
      statistics->SetRatingRequestShown(true);
    }
  }
}

void PlayState::Enter() {
  // Holds interstitials back for as long as play lasts; Exit allows them again whichever state
  // follows.
  if (Ads* ads = KELU_NEED(Ads)) ads->SetInterstitialAllowed(false);
}

void PlayState::Execute() {
  // Input goes first, so a touch already counts in this frame's level update.
  gameplay.UpdateInput();
  gameplay.UpdateLevel();
}

void PlayState::Exit() {
  if (Ads* ads = Ads::Instance()) ads->SetInterstitialAllowed(true);
}

void WinState::Enter() {
  Profile* profile = KELU_NEED(Profile);
  // Progress is stored on entry, before the animations, so Level() is already the next level when
  // the Complete scene opens. At the integer limit the count stays put instead of wrapping.
  if (profile) profile->SetLevel(SaturatingAdd(profile->Level(), 1));
  if (Statistics* statistics = KELU_NEED(Statistics))
    statistics->SetPlayCount(SaturatingAdd(statistics->PlayCount(), 1));
  if (profile) profile->SetScore(gameplay.Score());
  gameplay.ReleaseTouch();
  Slicer* slicer = gameplay.GetSlicer();
  // Only a ring wider than 1 shrinks; a narrower one keeps its size.
  if (slicer && slicer->transform().localScale().x > 1.f) eng::Tweens::scale(slicer->transform(), 1.f, 0.5f);
  eng::Ref<eng::Component> owner(&gameplay);
  eng::ParticleSystem* winEffect = gameplay.winEffect;
  eng::Tweens::delayedCall(
      0.1f,
      [owner, winEffect] {
        if (!owner) return;
        if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX("level_complete");
        if (winEffect) winEffect->play();
      },
      true);
  Gameplay* g = &gameplay;
  // Speed eases from its current value to zero over three seconds, while Execute keeps the level
  // updating so the slowdown shows.
  eng::Tweens::to([g] { return g->Speed(); }, [g](float v) { g->SetSpeed(v); }, 0.f, 3.f).setTarget(owner);
  if (slicer) {
    // The slicer drops ten units in two seconds, from y 3 to -7 for example, and its arrival opens
    // the Complete scene, a second before the column has fully stopped.
    const float y = slicer->transform().localPosition().y;
    eng::Tweens::localMoveY(slicer->transform(), y - 10.f, 2.f).onComplete([] {
      if (SceneManager* scenes = KELU_NEED(SceneManager))
        scenes->OpenScene(SceneID::Complete, {}, SceneOpenType::Additive);
    });
  }
}

// Input is left out: the column still moves, but touches no longer steer the slicer.
void WinState::Execute() { gameplay.UpdateLevel(); }

void LoseState::Enter() {
  gameplay.ReleaseTouch();
  if (Preference* preference = KELU_NEED(Preference); preference && preference->VibrationOn())
    eng::Runtime::current().services().device().vibrate();
  // A loss clears the score in the profile, where a win stores the gameplay's score.
  if (Profile* profile = KELU_NEED(Profile)) profile->SetScore(0);
  if (Slicer* slicer = gameplay.GetSlicer()) slicer->Explode();
  if (Level* level = gameplay.GetLevel())
    eng::Tweens::punchPosition(level->transform(), eng::Runtime::current().random().insideUnitSphere() * 0.2f, 0.3f, 10,
                               1.f);
  if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX("impact");
  eng::Ref<eng::Component> owner(&gameplay);
  LoseState* self = this;
  // Leaves the explosion and shake time to play out; the owner is checked before the state's plain
  // pointer is used.
  eng::Tweens::delayedCall(
      1.5f,
      [owner, self] {
        if (owner) self->Revive();
      },
      true);
}

void LoseState::Revive() {
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OpenScene(SceneID::Revive, {}, SceneOpenType::Additive);
}

}  // namespace Kelu
