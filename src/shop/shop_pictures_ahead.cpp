/*
 * Spreads the making of shop pictures over frames by taking one step per update while the home
 * scene is loaded and active. Leaving home only pauses the work, since `next_` keeps the place in
 * the list.
 */
#include "shop/shop_pictures_ahead.h"

#include "data/shop_manager.h"
#include "platform/scene/object.h"
#include "platform/ui/sprite.h"
#include "screens/scene_manager.h"
#include "shop/item_resources.h"
#include "shop/shop_scene_builder.h"

namespace Kelu {

std::vector<ShopPicturesAhead::Step> ShopPicturesAhead::Steps() {
  std::vector<Step> steps;
  const ShopManager* shop = ShopManager::Exists() ? ShopManager::Instance() : nullptr;
  if (shop)
    for (const CharacterSkin& skin : shop->CharacterSkins()) steps.push_back({ItemResources::Sprite(skin.image)});
  // The index selects the art branch in update; item steps keep the default of -1. With 10 skins,
  // steps 0 to 9 are item pictures and art begins at step 10.
  for (int i = 0; i < ShopArtCount(); ++i) steps.push_back({{}, i});
  return steps;
}

void ShopPicturesAhead::update() {
  if (listed_ && next_ >= steps_.size()) return;
  const SceneManager* scenes = SceneManager::Exists() ? SceneManager::Instance() : nullptr;
  const SceneBase* home = scenes ? scenes->GetLoadedScene(SceneID::Home) : nullptr;
  if (!home || !home->gameObject().activeInHierarchy()) return;
  if (!listed_) {
    // Listed once, on the first active home frame; a catalogue that appears later is not picked
    // up.
    steps_ = Steps();
    listed_ = true;
  }
  if (next_ >= steps_.size()) return;
  // A reference into `steps_`, so the list may be released only after the step is done.
  const Step& step = steps_[next_++];
  // Asking is enough: a registered picture starts painting when first asked for, and stays.
  if (step.art >= 0)
    MakeShopArt(step.art);
  else
    eng::Sprite::load(step.picture);
  if (next_ == steps_.size()) {
    // Swapping with a temporary gives the memory back, which clear() need not do. The list is then
    // empty and `next_` is past its end, so a further update would return at once.
    std::vector<Step>().swap(steps_);
    setEnabled(false);  // all asked for: off the frame's update list
  }
}

}  // namespace Kelu
