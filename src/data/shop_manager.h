#pragma once
// The shop catalogue and its unlock rules, asked against the player's state in Profile.
// Searches run in catalogue order (sorted by `order`, stable) and return the first match;
// pointers stay valid for the manager's lifetime, since the catalogue never changes once loaded.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "data/shop_data.h"

namespace Kelu {

class ShopManager : public Singleton<ShopManager> {
 public:
  // The catalogue; may be assigned before the manager wakes, otherwise loaded from "ShopData".
  ShopData* data = nullptr;

  const std::vector<CharacterSkin>& CharacterSkins() const;
  const std::vector<FruitItem>& Fruits() const;

  // The skin with this id, else the first skin; null only for a catalogue without skins.
  const CharacterSkin* GetCharacterSkin(const std::string& id) const;
  bool HasCharacterSkin(const std::string& id) const;
  // First skin cheaper than the player's coins (strictly), neither owned nor offered yet; or
  // cheaper than `coins`, for the coins the player is about to have.
  const CharacterSkin* UnlockableSkin() const;
  const CharacterSkin* UnlockableSkin(int coins) const;
  int UnlockableSkinCount() const;
  const CharacterSkin* GetItemByLevel(int level) const;
  const CharacterSkin* GetNextCharacter() const;  // unlocks at the player's level + 1
  const CharacterSkin* GetNewCharacter() const;   // unlocks at the player's level
  // First skin unlocking within the three levels after `level`.
  const CharacterSkin* GetNearCharacter(int level) const;

  // The fruit with this id, else the first fruit; null only for a catalogue without fruits.
  const FruitItem* GetFruit(const std::string& id) const;
  // First fruit unlocking exactly at the player's level (or at `level`), owned or not.
  const FruitItem* UnlockableFruit() const;
  const FruitItem* UnlockableFruit(int level) const;
  // Fruits not owned whose unlock level the player has reached.
  int UnlockableFruitCount() const;

  void awake() override;

 private:
  static int PlayerLevel();
  static int PlayerCoins();
};

}  // namespace Kelu
