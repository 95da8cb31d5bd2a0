/*
 * Closes by asking SceneManager, without naming which popup is meant.
 */
#include "screens/popup_template.h"

#include "core/need.h"
#include "screens/scene_manager.h"

namespace Kelu {

void PopupTemplate::Close() {
  if (SceneManager* manager = KELU_NEED(SceneManager)) manager->ClosePopup();
}

}  // namespace Kelu
