#pragma once
// The home screen over the idle play field: the hint to tap, the shop, settings, rating and
// social-page buttons, and badges counting the shop items the player can newly get. The first
// tap outside a control starts the level: the screen closes itself, the coin panel slides away
// and the gameplay controller starts playing. The back key asks whether to leave the game.
#include <string>
#include <vector>

#include "data/shop_item_data.h"
#include "platform/scene/entity.h"
#include "screens/scene.h"

namespace eng {
class Group;
class Object;
class Text;
}  // namespace eng

namespace Kelu {

// What a shop screen receives in its Init: the catalogue of one kind, in catalogue order. The
// items belong to the shop manager, whose catalogue never changes once loaded.
using ShopItemArray = std::vector<const ShopItemData*>;

class UIHome : public Scene {
 public:
  static constexpr float FADE_IN_DURATION = 0.5f;
  static constexpr float FADE_OUT_DURATION = 0.3f;
  // The web page follows the app link when the link was asked within this time (always, since
  // the clock does not move inside one handler).
  static constexpr float SOCIAL_WEB_FALLBACK = 1.f;

  // Editor references, set by BuildHomeScene (home_scene_builder.cpp).
  eng::Ref<eng::Text> instruction;
  eng::Ref<eng::Group> canvasGroup;
  eng::Ref<eng::Object> slicerNotification;
  eng::Ref<eng::Text> newSlicerAmount;
  eng::Ref<eng::Object> fruitNotification;
  eng::Ref<eng::Text> newFruitAmount;

  // Still waiting for the tap that starts play.
  bool Active() const { return active; }

  void AnimateIn() override;
  void AnimateOut() override;
  void OnBackButtonPressed() override;

  // Button handlers.
  void SlicerShop();
  void FruitShop();
  void Settings();
  void Rate();
  void FB();

  void onEnable() override;
  void update() override;

 private:
  static void ShowBadge(eng::Object* badge, eng::Text* amount, int n);

  bool active = true;
};

}  // namespace Kelu
