/*
 * Fills the shop's cells from the list given to Init and keeps the coin text equal to the
 * profile's balance, checked on every update. Init pauses the gameplay and Close resumes it, so an
 * opening needs its Close.
 */
#include "shop/ui_shop.h"

#include <algorithm>
#include <string>

#include "core/need.h"
#include "data/profile.h"
#include "gameplay/gameplay.h"
#include "platform/base/log.h"
#include "platform/ui/text.h"
#include "screens/scene_manager.h"
#include "shop/shop_item_view.h"

namespace Kelu {

void UIShop::Init(const std::any& data) {
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Pause();
  // The pointer form of any_cast gives null on another type instead of throwing; empty data passes
  // without the warning.
  const Items* items = std::any_cast<Items>(&data);
  if (!items && data.has_value()) eng::log::warning("[UIShop] opened without a list of shop items");
  if (items) {
    // Cells past the list keep what they had; items past the cells are not shown.
    const std::size_t n = std::min(items->size(), itemViews.size());
    for (std::size_t i = 0; i < n; ++i)
      if (ShopItemView* view = itemViews[i].get()) view->Set((*items)[i]);
  }
  ShowCoins();
}

void UIShop::OnBackButtonPressed() { Close(); }

void UIShop::Close() {
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(id());
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Resume();
}

void UIShop::update() { ShowCoins(); }

void UIShop::ShowCoins() {
  const Profile* profile = KELU_NEED(Profile);
  const int coins = profile ? profile->CoinAmount() : 0;
  // shownCoins starts at -1, so a balance of 0 is still written the first time.
  if (coins == shownCoins) return;  // a new string only when the balance moved
  shownCoins = coins;
  if (eng::Text* text = coinText.get()) text->setText(std::to_string(coins));
}

}  // namespace Kelu
