#pragma once
// A slicer-skin cell: owned and selected come from the profile's skins; selecting or collecting
// a skin puts it in use and leaves the slicer shop.
#include "shop/shop_item_view.h"

namespace Kelu {

class CharacterShopItemView : public ShopItemView {
 public:
  bool Owned(const std::string& itemId) const override;
  bool Active(const std::string& itemId) const override;
  void SetActive(const std::string& itemId) override;
  void Collect(const std::string& itemId) override;
};

}  // namespace Kelu
