/*
 * Gives screens their defaults: Init and the back key do nothing, and both animations report their
 * end within the same call.
 */
#include "screens/scene_base.h"

#include "core/need.h"
#include "screens/scene_manager.h"

namespace Kelu {

void SceneBase::Init(const std::any&) {}

void SceneBase::OnBackButtonPressed() {}

void SceneBase::AnimateIn() {
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedIn(this);
}

void SceneBase::AnimateOut() {
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->OnSceneAnimatedOut(this);
}

}  // namespace Kelu
