// The shipped catalogue against the level-complete screen's offer: whatever the rules can offer,
// at any level of the first hundred and any balance, taking it gives the player the item.
#include <algorithm>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace screentest {
namespace {

using Strings = std::vector<std::string>;

bool Contains(const Strings& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

class ShippedOffers : public ScreenTest {
 protected:
  ShippedOffers() {
    // The unlock page on its own: the offer and its button, without the box step before it.
    page = eng::Object::create("UnlockPage")->addComponent<Kelu::UnlockItem>();
    pageAds.interstitial = [] {};
    page->ads = &pageAds;
    newSkins = profile->data->characterSkins;
    newFruits = profile->data->fruits;
  }

  // A player at `level` with `coins`, owning the new player's skins and `fruits`, who was offered
  // `offered` before.
  void Player(int level, int coins, const Strings& offered, const Strings& fruits) {
    Kelu::UserData& d = *profile->data;
    d.characterSkins = newSkins;
    d.fruits = fruits;
    d.shownInCompleteItems = offered;
    profile->SetCharacterSkinName(newSkins.front());
    profile->SetFruitName("");
    profile->SetLevel(level);
    profile->SetCoinAmount(coins);
  }

  std::string Offer() { return page->Show() && page->item ? page->item->id : "(none)"; }

  Kelu::CompleteAds pageAds;
  Kelu::UnlockItem* page = nullptr;
  Strings newSkins, newFruits;
};

TEST_F(ShippedOffers, EverySkinOfferGivesTheSkin) {
  const auto& skins = Kelu::ShopManager::Instance()->CharacterSkins();
  ASSERT_FALSE(newSkins.empty());
  for (int level = 1; level <= 100; ++level) {
    Strings before;  // skins listed ahead, each already offered: the one after them is next
    for (const Kelu::CharacterSkin& skin : skins) {
      if (Contains(newSkins, skin.id)) continue;
      // The smallest balance the offer asks for, and a rich player.
      for (const int coins : {std::max(skin.price + 1, 0), std::max(skin.price, 0) + 10000}) {
        SCOPED_TRACE(skin.id + " at level " + std::to_string(level) + " with " + std::to_string(coins) + " coins");
        Player(level, coins, before, newFruits);
        ASSERT_EQ(Offer(), skin.id);
        page->Unlock();
        EXPECT_TRUE(profile->CharacterSkinOwned(skin.id));
        EXPECT_EQ(profile->CharacterSkinName(), skin.id);
        EXPECT_EQ(profile->CoinAmount(), coins - std::max(skin.price, 0));
      }
      before.push_back(skin.id);
    }
  }
}

TEST_F(ShippedOffers, EveryFruitOfferGivesTheFruit) {
  const auto& shop = *Kelu::ShopManager::Instance();
  Strings allSkins;
  for (const auto& skin : shop.CharacterSkins()) allSkins.push_back(skin.id);
  int offers = 0;
  for (int level = 1; level <= 100; ++level) {
    // No skin left to offer, and the fruit shop has handed out every fruit of an earlier level.
    Strings owned = newFruits;
    for (const auto& fruit : shop.Fruits())
      if (fruit.levelToUnlock < level && !Contains(owned, fruit.id)) owned.push_back(fruit.id);
    for (const int coins : {0, 10000}) {
      SCOPED_TRACE("level " + std::to_string(level) + " with " + std::to_string(coins) + " coins");
      Player(level, coins, allSkins, owned);
      const std::string offer = Offer();
      if (offer == "(none)") continue;
      ++offers;
      page->Unlock();
      EXPECT_TRUE(profile->FruitOwned(offer));
      EXPECT_EQ(profile->FruitName(), offer);
    }
  }
  EXPECT_GT(offers, 0);
}

}  // namespace
}  // namespace screentest
