#include "screens/popup_animation.h"

#include "screens/popup.h"
#include "screens/scene_manager.h"

namespace Kelu {

void PopupAnimation::AnimateIn() {
  if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedIn(popup.get());
}

void PopupAnimation::AnimateOut() {
  if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedOut(popup.get());
}

}  // namespace Kelu
