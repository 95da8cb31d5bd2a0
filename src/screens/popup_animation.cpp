/*
 * Tells SceneManager at once that the popup has arrived or left; PopupFlyingAnimation calls these
 * same methods when its flight ends.
 */
#include "screens/popup_animation.h"

#include "core/need.h"
#include "screens/popup.h"
#include "screens/scene_manager.h"

namespace Kelu {

void PopupAnimation::AnimateIn() {
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedIn(popup.get());
}

void PopupAnimation::AnimateOut() {
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedOut(popup.get());
}

}  // namespace Kelu
