#pragma once
// A full-screen image that fades in and out: the popup shield that dims what lies behind a
// popup. Hidden means inactive at alpha 0. A fade started while another one runs replaces it.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "platform/tween/tween.h"

namespace eng {
class UiImage;
class Object;
}  // namespace eng

namespace Kelu {

class SceneShield : public eng::Component {
 public:
  static constexpr float FADE_DURATION = 0.5f;

  // Editor reference, set by Create: the full-screen image that fades.
  eng::Ref<eng::UiImage> image;
  // The last fade started.
  eng::Tween tween;

  void awake() override;

  void Show(float opacity = 0.8f, eng::TweenCallback onComplete = nullptr);
  void Hide();
  // Kills the running fade without completing it (its completion action does not run).
  void StopTween();

  // Fades an image's alpha; the tween dies silently with the image.
  static eng::Tween Fade(eng::UiImage& image, float alpha, float duration);

  // A hidden shield on its own canvas under `parent`: a black full-screen image that takes every
  // touch. For the first scene's builder.
  static SceneShield* Create(eng::Object* parent, const std::string& name = "PopupShield");

 protected:
  // The image fade of Show; also used by the loading shield, which keeps its authored colour.
  void FadeIn(float opacity, eng::TweenCallback onComplete);
};

}  // namespace Kelu
