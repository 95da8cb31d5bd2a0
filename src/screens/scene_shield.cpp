/*
 * Fades a full-screen image by activating its object before the fade in and deactivating it once
 * the fade out ends. Both directions share `tween` and stop the previous fade first, so a hide
 * still under way cannot switch off a shield that was shown again.
 */
#include "screens/scene_shield.h"

#include "platform/scene/object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/sprite_factory.h"

namespace Kelu {

void SceneShield::awake() {
  if (eng::UiImage* img = image.get()) img->setColor({0.f, 0.f, 0.f, 0.f});
}

void SceneShield::Show(float opacity, eng::TweenCallback onComplete) { FadeIn(opacity, std::move(onComplete)); }

void SceneShield::FadeIn(float opacity, eng::TweenCallback onComplete) {
  // Comes before the fade: the first show wakes the shield, and awake sets the image back to alpha
  // 0.
  gameObject().setActive(true);
  StopTween();
  eng::UiImage* img = image.get();
  // With no image there is nothing to wait for, so the completion runs at once, inside this call.
  if (!img) {
    if (onComplete) onComplete();
    return;
  }
  tween = Fade(*img, opacity, FADE_DURATION);
  if (onComplete) tween.onComplete(std::move(onComplete));
}

void SceneShield::Hide() {
  StopTween();
  // The callback checks this reference, as the object may be gone when the fade ends.
  eng::Ref<eng::Object> node(&gameObject());
  eng::UiImage* img = image.get();
  if (!img) {
    node->setActive(false);
    return;
  }
  tween = Fade(*img, 0.f, FADE_DURATION).onComplete([node] {
    if (eng::Object* o = node.get()) o->setActive(false);
  });
}

void SceneShield::StopTween() { tween.kill(false); }

eng::Tween SceneShield::Fade(eng::UiImage& image, float alpha, float duration) {
  return eng::Tweens::fade(image, alpha, duration);
}

SceneShield* SceneShield::Create(eng::Object* parent, const std::string& name) {
  eng::Object* node = eng::Object::create(name, parent);
  // Inactive before anything is added, so the shield wakes (and clears its image) only once shown.
  node->setActive(false);
  node->addComponent<eng::Canvas>();
  eng::RectNode::of(*node).stretch();
  auto* img = node->addComponent<eng::UiImage>();
  img->setSprite(eng::sprite_factory::solid());
  img->setColor({0.f, 0.f, 0.f, 0.f});
  auto* shield = node->addComponent<SceneShield>();
  shield->image = img;
  return shield;
}

}  // namespace Kelu
