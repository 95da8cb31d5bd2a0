#pragma once
// The full-screen blocker shown while something loads, optionally with a spinning icon. Show on
// a shield that is up (or going up), and Hide on one that is down, are ignored: calls are not
// counted. Show on a shield that is fading out takes it back up. Unlike the popup shield it keeps
// its image colour as authored.
#include "screens/scene_shield.h"

namespace Kelu {

class LoadingShield : public SceneShield {
 public:
  static constexpr float TURN_DURATION = 1.f;

  // Editor reference, set by Create: the spinner.
  eng::Ref<eng::UiImage> icon;
  // The endless turn of the icon, paused while the spinner is not shown.
  eng::Tween rotateTween;

  void awake() override;

  void Show(bool loadingAnimationEnabled = true, float opacity = 0.7f, eng::TweenCallback onComplete = nullptr);
  void Hide();

  // A loading shield under `parent` on its own canvas: a black full-screen image (at `opacity`
  // when shown at once) and a spinner drawn as a three-quarter ring. For the first scene's builder.
  static LoadingShield* Create(eng::Object* parent, bool shown = false, float opacity = 0.7f,
                               const std::string& name = "LoadingShield");

 private:
  eng::Tween iconTween_;
  bool fadingOut_ = false;  // since the last Hide; meaningless once the node is down
};

}  // namespace Kelu
