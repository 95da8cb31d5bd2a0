#pragma once
// A screen shown in the popup stack over the popup shield. Its entrance and exit are played by
// an optional PopupAnimation; without one the popup appears and goes at once.
#include "platform/scene/entity.h"
#include "screens/scene_base.h"

namespace Kelu {

class PopupAnimation;

class Popup : public SceneBase {
 public:
  // Editor reference, set by the popup's scene builder; may be empty.
  eng::Ref<PopupAnimation> animation;

  void AnimateIn() override;
  void AnimateOut() override;
};

}  // namespace Kelu
