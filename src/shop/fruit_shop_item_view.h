#pragma once
// A fruit cell: owned comes from the profile's fruits, selected is the fruit chosen for the next
// level (a one-time choice the level build consumes). Selecting leaves the fruit shop; collecting
// keeps it open.
#include "shop/shop_item_view.h"

namespace Kelu {

class FruitShopItemView : public ShopItemView {
 public:
  bool Owned(const std::string& itemId) const override;
  bool Active(const std::string& itemId) const override;
  void SetActive(const std::string& itemId) override;
  void Collect(const std::string& itemId) override;
};

}  // namespace Kelu
