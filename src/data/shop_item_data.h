#pragma once
// One item of the shop catalogue. The kind of an item is its exact type: CharacterSkin (a slicer
// skin) or FruitItem (a fruit kind); neither adds a field.
#include <cstdint>
#include <string>

namespace Kelu {

class ShopItemData {
 public:
  ShopItemData() = default;
  ShopItemData(std::string id, int32_t price, std::string image, int32_t levelToUnlock, int32_t order)
      : id(std::move(id)), price(price), image(std::move(image)), levelToUnlock(levelToUnlock), order(order) {}
  virtual ~ShopItemData() = default;
  ShopItemData(const ShopItemData&) = default;
  ShopItemData& operator=(const ShopItemData&) = default;
  ShopItemData(ShopItemData&&) = default;
  ShopItemData& operator=(ShopItemData&&) = default;

  std::string id;             // unique within its kind; the key the profile stores
  int32_t price = 0;          // coins when 0 or more (0 = free); below 0: a rewarded video unlocks it
  std::string image;          // picture, loaded as "Sprites/" + image
  int32_t levelToUnlock = 0;  // above 0: usable from this player level on, whatever the price
  int32_t order = 0;          // position in the shop, ascending
};

class CharacterSkin : public ShopItemData {
 public:
  using ShopItemData::ShopItemData;
};

class FruitItem : public ShopItemData {
 public:
  using ShopItemData::ShopItemData;
};

// Free starting items: every new player (or one whose owned list is empty) gets them.
inline bool IsFreeStartingItem(const ShopItemData& item) { return item.levelToUnlock <= 1 && item.price <= 0; }

}  // namespace Kelu
