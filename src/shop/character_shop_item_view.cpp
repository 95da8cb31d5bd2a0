#include "shop/character_shop_item_view.h"

#include "data/profile.h"
#include "screens/scene_manager.h"

namespace Kelu {
namespace {

void CloseSlicerShop() {
  // The gameplay reload asked for before this replaces the paused controller; nothing to resume.
  if (SceneManager* scenes = SceneManager::Instance()) scenes->CloseScene(SceneID::SlicerShop);
}

}  // namespace

bool CharacterShopItemView::Owned(const std::string& itemId) const {
  const Profile* profile = Profile::Instance();
  return profile && profile->CharacterSkinOwned(itemId);
}

bool CharacterShopItemView::Active(const std::string& itemId) const {
  const Profile* profile = Profile::Instance();
  return profile && profile->CharacterSkinName() == itemId;
}

void CharacterShopItemView::SetActive(const std::string& itemId) {
  LogEvent("character_select_" + itemId);
  if (Profile* profile = Profile::Instance()) profile->SetCharacterSkinName(itemId);
  PlaySound("equip");
  CloseSlicerShop();
}

void CharacterShopItemView::Collect(const std::string& itemId) {
  LogEvent("character_buy_" + itemId);
  if (Profile* profile = Profile::Instance()) {
    profile->AddCharacterSkin(itemId);
    profile->SetCharacterSkinName(itemId);
  }
  CloseSlicerShop();
}

}  // namespace Kelu
