/*
 * Routes staying through the scene manager, doing nothing when none exists, and leaving through
 * the current runtime's device service.
 */
#include "screens/exit/ui_exit.h"

#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "screens/scene_manager.h"

namespace Kelu {

void UIExit::Back() {
  if (SceneManager* scenes = SceneManager::Instance()) scenes->ClosePopup();
}

void UIExit::Exit() { eng::Runtime::current().services().device().quitApp(); }

}  // namespace Kelu
