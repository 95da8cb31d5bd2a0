#pragma once
// The shop screen, one class for both shops: opened as SlicerShop with the slicer skins or as
// FruitShop with the fruits, and closed by the id it was opened under. The gameplay is paused
// while it is open. The closed screen is parked and reused.
#include <any>
#include <vector>

#include "data/shop_item_data.h"
#include "platform/scene/entity.h"
#include "screens/scene.h"

namespace eng {
class Text;
}

namespace Kelu {

class ShopItemView;

class UIShop : public Scene {
 public:
  // What Init takes: the catalogue of one kind, in catalogue order.
  using Items = std::vector<const ShopItemData*>;

  // One per cell, in the order the items fill them.
  std::vector<eng::Ref<ShopItemView>> itemViews;
  // The balance in the title bar; follows the profile while the shop is open.
  eng::Ref<eng::Text> coinText;

  UIShop() { aliveAfterClose = true; }

  // `data` holds Items; anything else fills no cell.
  void Init(const std::any& data) override;
  void OnBackButtonPressed() override;
  // Bound to the back button.
  void Close();

  void update() override;

 private:
  void ShowCoins();

  int shownCoins = -1;
};

}  // namespace Kelu
