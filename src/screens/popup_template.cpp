#include "screens/popup_template.h"

#include "screens/scene_manager.h"

namespace Kelu {

void PopupTemplate::Close() {
  if (SceneManager* manager = SceneManager::Instance()) manager->ClosePopup();
}

}  // namespace Kelu
