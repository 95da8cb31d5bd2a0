/*
 * Answers which skins and fruits exist and which ones the player's level and coins open up. Waking
 * loads the catalogue if none was assigned, then sorts both lists; lookups are linear scans that
 * stop at the first match, so the sort decides which of several candidates wins. Results point
 * into those lists, which therefore must not be resized or reordered after waking. Questions about
 * the player read Profile at the time of the call.
 */
#include "data/shop_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/need.h"
#include "data/profile.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"

namespace Kelu {
namespace {

template <class Item>
void sortByOrder(std::vector<Item>& items) {
  // Stable, so items sharing an `order` value keep the sequence they had in the catalogue.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
}

template <class Item, class Pred>
const Item* first(const std::vector<Item>& items, Pred pred) {
  for (const Item& item : items)
    if (pred(item)) return &item;
  return nullptr;
}

// An unknown or empty id falls back to the front item, which after sorting is the one with the
// lowest `order`.
template <class Item>
const Item* byIdOrFirst(const std::vector<Item>& items, const std::string& id) {
  if (const Item* found = first(items, [&](const Item& item) { return item.id == id; })) return found;
  return items.empty() ? nullptr : &items.front();
}

// The list getters return references, so the case without a catalogue needs empty lists that
// outlive the call.
const std::vector<CharacterSkin> kNoSkins;
const std::vector<FruitItem> kNoFruits;

}  // namespace

void ShopManager::awake() {
  // A catalogue assigned beforehand is not loaded again, but it is still sorted in place below.
  if (!data) {
    eng::Object* holder = eng::Object::create(ShopData::RESOURCE, &gameObject());
    data = holder->addComponent<ShopData>();
    if (const nlohmann::json* record = eng::Runtime::current().resources().json(ShopData::RESOURCE))
      data->Load(*record);
    else
      eng::log::warning("[ShopManager] no \"ShopData\" catalogue; the shop is empty");
  }
  sortByOrder(data->characterSkins);
  sortByOrder(data->fruits);
  eng::log::info("[ShopManager] catalogue of " + std::to_string(data->characterSkins.size()) + " skins and " +
                 std::to_string(data->fruits.size()) + " fruits");
}

// Without a profile the answer is level 1, the level a new record starts with.
int ShopManager::PlayerLevel() {
  const Profile* profile = KELU_NEED(Profile);
  return profile ? profile->Level() : 1;
}

int ShopManager::PlayerCoins() {
  const Profile* profile = KELU_NEED(Profile);
  return profile ? profile->CoinAmount() : 0;
}

const std::vector<CharacterSkin>& ShopManager::CharacterSkins() const { return data ? data->characterSkins : kNoSkins; }

const std::vector<FruitItem>& ShopManager::Fruits() const { return data ? data->fruits : kNoFruits; }

const CharacterSkin* ShopManager::GetCharacterSkin(const std::string& id) const {
  return byIdOrFirst(CharacterSkins(), id);
}

bool ShopManager::HasCharacterSkin(const std::string& id) const { return GetCharacterSkin(id) != nullptr; }

const CharacterSkin* ShopManager::UnlockableSkin() const { return UnlockableSkin(PlayerCoins()); }

const CharacterSkin* ShopManager::UnlockableSkin(int coins) const {
  const Profile* profile = KELU_NEED(Profile);
  if (!profile) return nullptr;
  return first(CharacterSkins(), [&](const CharacterSkin& skin) {
    // The price test is strict: a skin priced 100 needs 101 coins and a free one needs 1, while a
    // price of -1 passes even with 0 coins.
    return skin.price < coins && !profile->CharacterSkinOwned(skin.id) && !profile->ShownInComplete(skin.id);
  });
}

int ShopManager::UnlockableSkinCount() const {
  const Profile* profile = KELU_NEED(Profile);
  if (!profile) return 0;
  const int coins = profile->CoinAmount();
  return static_cast<int>(
      std::count_if(CharacterSkins().begin(), CharacterSkins().end(), [&](const CharacterSkin& skin) {
        // Must stay the same test as in UnlockableSkin, or the count and the offered skin would
        // disagree.
        return skin.price < coins && !profile->CharacterSkinOwned(skin.id) && !profile->ShownInComplete(skin.id);
      }));
}

const CharacterSkin* ShopManager::GetItemByLevel(int level) const {
  // A `levelToUnlock` of 0 means no level unlock, so asking for level 0 must not match such skins.
  return first(CharacterSkins(),
               [&](const CharacterSkin& skin) { return skin.levelToUnlock != 0 && skin.levelToUnlock == level; });
}

const CharacterSkin* ShopManager::GetNextCharacter() const {
  const int level = PlayerLevel();
  // Widened to 64 bits so that adding 1 to the largest 32-bit level cannot overflow.
  return first(CharacterSkins(), [&](const CharacterSkin& skin) { return skin.levelToUnlock == int64_t{level} + 1; });
}

const CharacterSkin* ShopManager::GetNewCharacter() const {
  const int level = PlayerLevel();
  return first(CharacterSkins(), [&](const CharacterSkin& skin) { return skin.levelToUnlock == level; });
}

const CharacterSkin* ShopManager::GetNearCharacter(int level) const {
  return first(CharacterSkins(), [&](const CharacterSkin& skin) {
    // For level 4 this accepts unlock levels 5, 6 and 7, but not 4 itself.
    return skin.levelToUnlock != 0 && level < skin.levelToUnlock && skin.levelToUnlock <= int64_t{level} + 3;
  });
}

const FruitItem* ShopManager::GetFruit(const std::string& id) const { return byIdOrFirst(Fruits(), id); }

const FruitItem* ShopManager::UnlockableFruit() const { return UnlockableFruit(PlayerLevel()); }

const FruitItem* ShopManager::UnlockableFruit(int level) const {
  return first(Fruits(), [&](const FruitItem& fruit) { return fruit.levelToUnlock == level; });
}

int ShopManager::UnlockableFruitCount() const {
  const Profile* profile = KELU_NEED(Profile);
  // Without a profile the count is taken for level 1 with nothing owned.
  const int level = profile ? profile->Level() : 1;
  return static_cast<int>(std::count_if(Fruits().begin(), Fruits().end(), [&](const FruitItem& fruit) {
    return fruit.levelToUnlock <= level && !(profile && profile->FruitOwned(fruit.id));
  }));
}

}  // namespace Kelu
