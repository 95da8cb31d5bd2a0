/*
 * Answers the base cell's questions about slicer skins from the profile and writes the player's
 * choice back to it. ShopItemView decides when these operations run and asks for the gameplay
 * reload before calling SetActive or Collect, so both only have to update the profile and then
 * close the shop.
 */
#include "shop/character_shop_item_view.h"

#include "core/need.h"
#include "data/profile.h"
#include "screens/scene_manager.h"

namespace Kelu {
namespace {

void CloseSlicerShop() {
  // The gameplay reload asked for before this replaces the paused controller; nothing to resume.
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::SlicerShop);
}

}  // namespace

bool CharacterShopItemView::Owned(const std::string& itemId) const {
  const Profile* profile = KELU_NEED(Profile);
  return profile && profile->CharacterSkinOwned(itemId);
}

bool CharacterShopItemView::Active(const std::string& itemId) const {
  const Profile* profile = KELU_NEED(Profile);
  return profile && profile->CharacterSkinName() == itemId;
}

void CharacterShopItemView::SetActive(const std::string& itemId) {
  LogEvent("character_select_" + itemId);
  if (Profile* profile = KELU_NEED(Profile)) profile->SetCharacterSkinName(itemId);
  PlaySound("equip");
  CloseSlicerShop();
}

void CharacterShopItemView::Collect(const std::string& itemId) {
  LogEvent("character_buy_" + itemId);
  // Without a profile neither write happens, but the shop still closes. With one, the skin is
  // added before it is selected.
  if (Profile* profile = KELU_NEED(Profile)) {
    profile->AddCharacterSkin(itemId);
    profile->SetCharacterSkinName(itemId);
  }
  CloseSlicerShop();
}

}  // namespace Kelu
