#include "screens/scene_base.h"

#include "screens/scene_manager.h"

namespace Kelu {

void SceneBase::Init(const std::any&) {}

void SceneBase::OnBackButtonPressed() {}

void SceneBase::AnimateIn() {
  if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedIn(this);
}

void SceneBase::AnimateOut() {
  if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedOut(this);
}

}  // namespace Kelu
