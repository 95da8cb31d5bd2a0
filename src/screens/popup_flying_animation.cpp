#include "screens/popup_flying_animation.h"

#include "platform/scene/runtime.h"
#include "screens/popup.h"
#include "screens/scene_manager.h"

namespace Kelu {

void PopupFlyingAnimation::AnimateIn() {
  if (!CanFly()) {
    PopupAnimation::AnimateIn();
    return;
  }
  transform().setLocalPosition({from.x, from.y, 0.f});
  time = 0.f;
  direction = 1.f;
  targetTime = duration;
  setEnabled(true);
}

void PopupFlyingAnimation::AnimateOut() {
  if (!CanFly()) {
    PopupAnimation::AnimateOut();
    return;
  }
  transform().setLocalPosition({to.x, to.y, 0.f});
  direction = -1.f;
  targetTime = 0.f;
  time = duration;
  setEnabled(true);
}

void PopupFlyingAnimation::update() {
  eng::Object* node = target.get();
  // A target that went away mid-flight ends the flight, so the manager does not wait for ever.
  bool finished = !node || duration <= 0.f;
  if (!finished) {
    time += eng::Runtime::current().time().smoothDeltaTime() * direction;
    finished = direction * time > targetTime;
  }
  if (finished) time = targetTime;
  if (node && duration > 0.f) {
    const float k = 1.f - time / duration;
    const glm::vec2 p = to + (from - to) * (k * k);
    node->transform().setLocalPosition({p.x, p.y, 0.f});
  }
  if (!finished) return;
  // Off before reporting: the report may start the next flight on this same component.
  setEnabled(false);
  if (direction > 0.f)
    PopupAnimation::AnimateIn();
  else
    PopupAnimation::AnimateOut();
}

PopupFlyingAnimation* AddPopupFlight(eng::Object& root, Popup& popup, eng::Object& body) {
  auto* flight = root.addComponent<PopupFlyingAnimation>();
  flight->popup = &popup;
  flight->target = &body;
  flight->from = {0.f, -1900.f};
  flight->to = {0.f, 0.f};
  flight->duration = 0.35f;
  popup.animation = flight;
  return flight;
}

}  // namespace Kelu
