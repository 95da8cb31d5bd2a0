#pragma once
// A popup that flies in from `from` to `to` (local positions of `target`) and back out. The way
// in starts fast and settles (quadratic ease-out); the way out leaves slowly and speeds up.
// Ticking (the component's enabled flag) is on only while a flight runs. A flight started during
// another one takes over from its own start point.
#include <glm/vec2.hpp>

#include "platform/scene/entity.h"
#include "platform/scene/object.h"
#include "screens/popup_animation.h"

namespace Kelu {

class PopupFlyingAnimation : public PopupAnimation {
 public:
  PopupFlyingAnimation() { setEnabled(false); }

  // Editor-set, by the popup's scene builder.
  eng::Ref<eng::Object> target;
  glm::vec2 from{0.f};
  glm::vec2 to{0.f};
  float duration = 0.5f;
  // Flight state: time 0 is at `from`, `duration` at `to`; direction +1 in, -1 out.
  float time = 0.f;
  float direction = 1.f;
  float targetTime = 0.f;

  void AnimateIn() override;
  void AnimateOut() override;
  void update() override;

 private:
  bool CanFly() const { return target && duration > 0.f; }
};

// The popups' usual entrance: `body` rises from below the screen to its place over the popup's
// own dim. Added to `root` and set as `popup`'s animation.
PopupFlyingAnimation* AddPopupFlight(eng::Object& root, Popup& popup, eng::Object& body);

}  // namespace Kelu
