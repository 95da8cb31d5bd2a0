/*
 * Plays a popup's entrance and exit through its animation when one is set, and otherwise reports
 * the end to SceneManager itself.
 */
#include "screens/popup.h"

#include "core/need.h"
#include "screens/popup_animation.h"
#include "screens/scene_manager.h"

namespace Kelu {

void Popup::AnimateIn() {
  if (PopupAnimation* a = animation.get()) {
    a->AnimateIn();
    // The animation does the reporting; falling through would report twice.
    return;
  }
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedIn(this);
}

void Popup::AnimateOut() {
  if (PopupAnimation* a = animation.get()) {
    a->AnimateOut();
    return;
  }
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedOut(this);
}

}  // namespace Kelu
