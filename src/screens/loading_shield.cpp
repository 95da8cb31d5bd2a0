#include "screens/loading_shield.h"

#include "platform/scene/object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/sprite_factory.h"

namespace Kelu {

void LoadingShield::awake() {
  // The base's awake is skipped on purpose: the image keeps its authored colour.
  if (eng::UiImage* i = icon.get()) {
    rotateTween = eng::Tweens::rotateAdd(i->transform(), {0.f, 0.f, 360.f}, TURN_DURATION)
                      .setLoops(-1, eng::LoopType::Restart)
                      .setEase(eng::Ease::Linear)
                      .pause();
  }
}

void LoadingShield::Show(bool loadingAnimationEnabled, float opacity, eng::TweenCallback onComplete) {
  // Up or going up: ignored. Going down: it comes back up, or a reload asked for right after a
  // video closed would never start.
  if (gameObject().activeSelf() && !fadingOut_) return;
  fadingOut_ = false;
  FadeIn(opacity, std::move(onComplete));
  eng::UiImage* i = icon.get();
  if (!i) return;
  i->gameObject().setActive(loadingAnimationEnabled);
  if (!loadingAnimationEnabled) return;
  rotateTween.restart(true);
  iconTween_.kill(false);
  iconTween_ = Fade(*i, 1.f, FADE_DURATION);
}

void LoadingShield::Hide() {
  if (!gameObject().activeSelf()) return;
  fadingOut_ = true;
  SceneShield::Hide();
  eng::UiImage* i = icon.get();
  if (!i) return;
  iconTween_.kill(false);
  iconTween_ = Fade(*i, 0.f, FADE_DURATION).onComplete([spin = rotateTween]() mutable { spin.pause(); });
}

LoadingShield* LoadingShield::Create(eng::Object* parent, bool shown, float opacity, const std::string& name) {
  eng::Object* node = eng::Object::create(name, parent);
  // Inactive while it is put together: the shield wakes with its icon already set.
  node->setActive(false);
  node->addComponent<eng::Canvas>();
  eng::RectNode::of(*node).stretch();
  auto* back = node->addComponent<eng::UiImage>();
  back->setSprite(eng::sprite_factory::solid());
  back->setColor({0.f, 0.f, 0.f, shown ? opacity : 0.f});

  eng::Object* spinner = eng::Object::create("Icon", node);
  eng::RectNode::of(*spinner).place({0.5f, 0.5f}, {0.f, 0.f}, {160.f, 160.f});
  auto* ring = spinner->addComponent<eng::UiImage>();
  ring->setSprite(eng::sprite_factory::ring(128, 16.f));
  ring->setType(eng::ImageType::Filled);
  ring->setFillMethod(eng::FillMethod::Radial360);
  ring->setFillAmount(0.75f);
  ring->setRaycastTarget(false);
  ring->setColor({1.f, 1.f, 1.f, shown ? 1.f : 0.f});
  spinner->setActive(shown);

  auto* shield = node->addComponent<LoadingShield>();
  shield->image = back;
  shield->icon = ring;
  node->setActive(shown);
  // Shown from the first frame (behind the splash at start): the spinner turns from the start.
  if (shown) shield->rotateTween.restart(true);
  return shield;
}

}  // namespace Kelu
