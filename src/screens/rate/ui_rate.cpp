/*
 * Switches the rating popup between asking and thanking. Enabling it shows the question; Rate logs
 * the choice, opens the store page for a high one, shows the thanks and starts a one-second wait
 * that ends in Close. The buttons and the back key reach Close directly, and it leaves the closing
 * to SceneManager.
 */
#include "screens/rate/ui_rate.h"

#include "core/build_settings.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/storage/data_directory.h"
#include "platform/ui/button.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"

namespace Kelu {

std::string UIRate::StorePageUrl() {
  return std::string(BuildSettings::STORE_HOST) + "/store/apps/details?id=" + eng::storage::kAppId;
}

void UIRate::onEnable() { ShowAsking(true); }

void UIRate::ShowAsking(bool asking) {
  if (eng::Button* thanks = thankButton.get()) thanks->gameObject().setActive(!asking);
  for (std::size_t i = 0; i < 3 && i < buttons.size(); ++i)
    if (eng::Object* b = buttons[i].get()) b->setActive(asking);
}

void UIRate::Rate(int count) {
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent("rate_select_" + std::to_string(count));
  // Fire and forget: the popup never learns whether the store opened.
  if (count > 3) eng::Runtime::current().services().device().openUrl(StorePageUrl());
  // Hides the stars before the wait begins, so no second rating can be tapped during that second.
  ShowAsking(false);
  startRoutine(CloseAfter(1.f));
}

void UIRate::Close() {
  if (SceneManager* scenes = SceneManager::Instance()) scenes->ClosePopup();
}

// Game time: parking the popup deactivates it, which stops this wait.
eng::Routine UIRate::CloseAfter(float seconds) {
  co_await eng::WaitForSeconds{seconds};
  Close();
}

}  // namespace Kelu
