/*
 * Binds the base cell to the profile's fruits. ShopItemView may put the last build's fruit back
 * into the profile just before it calls SetActive or Collect, so the name written here is the one
 * that stands.
 */
#include "shop/fruit_shop_item_view.h"

#include "core/need.h"
#include "data/profile.h"
#include "screens/scene_manager.h"

namespace Kelu {

bool FruitShopItemView::Owned(const std::string& itemId) const {
  const Profile* profile = KELU_NEED(Profile);
  return profile && profile->FruitOwned(itemId);
}

bool FruitShopItemView::Active(const std::string& itemId) const {
  const Profile* profile = KELU_NEED(Profile);
  // An empty name means no fruit is chosen, and must not match an item whose id is empty.
  return profile && !profile->FruitName().empty() && profile->FruitName() == itemId;
}

void FruitShopItemView::SetActive(const std::string& itemId) {
  LogEvent("fruit_select_" + itemId);
  if (Profile* profile = KELU_NEED(Profile)) profile->SetFruitName(itemId);
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::FruitShop);
}

void FruitShopItemView::Collect(const std::string& itemId) {
  LogEvent("fruit_buy_" + itemId);
  if (Profile* profile = KELU_NEED(Profile)) {
    profile->AddFruit(itemId);
    profile->SetFruitName(itemId);
  }
}

}  // namespace Kelu
