#include "shop/fruit_shop_item_view.h"

#include "data/profile.h"
#include "screens/scene_manager.h"

namespace Kelu {

bool FruitShopItemView::Owned(const std::string& itemId) const {
  const Profile* profile = Profile::Instance();
  return profile && profile->FruitOwned(itemId);
}

bool FruitShopItemView::Active(const std::string& itemId) const {
  const Profile* profile = Profile::Instance();
  return profile && !profile->FruitName().empty() && profile->FruitName() == itemId;
}

void FruitShopItemView::SetActive(const std::string& itemId) {
  LogEvent("fruit_select_" + itemId);
  if (Profile* profile = Profile::Instance()) profile->SetFruitName(itemId);
  if (SceneManager* scenes = SceneManager::Instance()) scenes->CloseScene(SceneID::FruitShop);
}

void FruitShopItemView::Collect(const std::string& itemId) {
  LogEvent("fruit_buy_" + itemId);
  if (Profile* profile = Profile::Instance()) {
    profile->AddFruit(itemId);
    profile->SetFruitName(itemId);
  }
}

}  // namespace Kelu
