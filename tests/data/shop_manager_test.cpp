// The catalogue's order and the unlock rules, against catalogues made for each rule, and the
// checks the shipped catalogue must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <typeinfo>

#include "data/profile.h"
#include "data/shop_manager.h"
#include "data_fixture.h"
#include "shop/item_resources.h"

namespace {

using Kelu::Profile;
using Kelu::ShopManager;
using Strings = std::vector<std::string>;

// {"id", price, levelToUnlock, order} rows as a catalogue's JSON list.
struct Row {
  const char* id;
  int price;
  int level;
  int order;
};
std::string List(std::initializer_list<Row> rows) {
  // Starting from an explicit array makes a call without rows dump "[]"; a default-made json value
  // would dump "null" and the catalogue would then hold no list at all.
  nlohmann::json list = nlohmann::json::array();
  for (const Row& r : rows)
    list.push_back({{"id", r.id},
                    {"price", r.price},
                    {"image", std::string("img_") + r.id},
                    {"levelToUnlock", r.level},
                    {"order", r.order}});
  return list.dump();
}

class ShopTest : public DataTest {
 protected:
  // Writes both lists as one catalogue and restarts on it. A test may call this more than once,
  // because S() and P() ask for the instance on each use and hold no reference across the restart.
  void UseCatalogue(std::initializer_list<Row> skins, std::initializer_list<Row> fruits = {}) {
    WriteCatalogue(R"({"characterSkins":)" + List(skins) + R"(,"fruits":)" + List(fruits) + "}");
    Restart();
  }
  ShopManager& S() { return *ShopManager::Instance(); }
  Profile& P() { return *Profile::Instance(); }

  template <class Items>
  static Strings Ids(const Items& items) {
    Strings ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
  }
  // Turning a null result into "(none)" lets the tables below name "no item" as text, and a failed
  // lookup prints instead of being dereferenced.
  static std::string Id(const Kelu::ShopItemData* item) { return item ? item->id : "(none)"; }
};

TEST_F(ShopTest, ListsAreSortedByOrderKeepingAssetOrderForTies) {
  // b1 and b2 share order 2, and y stands before x at order 5. The reversed y and x rule out a tie
  // broken by id, so the sort has to be stable. A negative order is an ordinary value: -4 goes
  // ahead of 1.
  UseCatalogue({{"c", 0, 0, 3}, {"a", 0, 0, 1}, {"b1", 0, 0, 2}, {"b2", 0, 0, 2}, {"z", 0, 0, -4}},
               {{"y", 0, 0, 5}, {"x", 0, 0, 5}, {"w", 0, 0, 0}});
  EXPECT_EQ(Ids(S().CharacterSkins()), (Strings{"z", "a", "b1", "b2", "c"}));
  EXPECT_EQ(Ids(S().Fruits()), (Strings{"w", "y", "x"}));
  EXPECT_EQ(S().CharacterSkins()[1].image, "img_a");
  // The kind of an item is its exact type.
  const Kelu::ShopItemData& skin = S().CharacterSkins()[0];
  const Kelu::ShopItemData& fruit = S().Fruits()[0];
  // Both references have the base type, so typeid reports the derived type only while the base
  // stays polymorphic.
  EXPECT_EQ(typeid(skin), typeid(Kelu::CharacterSkin));
  EXPECT_EQ(typeid(fruit), typeid(Kelu::FruitItem));
}

TEST_F(ShopTest, LookupsByIdFallBackToTheFirstItem) {
  // The items with order 1 are written second, so "a" and "fig" come back as fallbacks only if the
  // lookup takes the first item after sorting, not the first in the file.
  UseCatalogue({{"b", 0, 0, 2}, {"a", 0, 0, 1}}, {{"pear", 0, 0, 2}, {"fig", 0, 0, 1}});
  EXPECT_EQ(Id(S().GetCharacterSkin("b")), "b");
  EXPECT_EQ(Id(S().GetCharacterSkin("unknown")), "a");
  EXPECT_EQ(Id(S().GetCharacterSkin("")), "a");
  EXPECT_EQ(Id(S().GetCharacterSkin("B")), "a");  // ordinal equality, not a substring test
  // Because of the fallback, this tells whether there is a skin to use, not whether the id is
  // known. It turns false below, once the catalogue is empty.
  EXPECT_TRUE(S().HasCharacterSkin("unknown"));
  EXPECT_EQ(Id(S().GetFruit("pear")), "pear");
  EXPECT_EQ(Id(S().GetFruit("pea")), "fig");

  // With empty lists there is nothing to fall back to, so the lookups return null and callers have
  // to be ready for that.
  UseCatalogue({}, {});
  EXPECT_EQ(S().GetCharacterSkin("a"), nullptr);
  EXPECT_FALSE(S().HasCharacterSkin("a"));
  EXPECT_EQ(S().GetFruit("fig"), nullptr);
  EXPECT_EQ(S().UnlockableSkin(), nullptr);
  EXPECT_EQ(S().UnlockableFruit(), nullptr);
  EXPECT_EQ(S().UnlockableFruitCount(), 0);
}

TEST_F(ShopTest, UnlockableSkinNeedsStrictlyMoreCoinsAndIsNeitherOwnedNorOffered) {
  UseCatalogue({{"free", 0, 0, 0}, {"p100", 100, 0, 1}, {"p99", 99, 0, 2}, {"video", -1, 5, 3}});
  // A new player owns "free" and the video skin is level-locked... but a price below the coins is
  // all the offer asks: the level lock is the shop's business.
  struct Case {
    int coins;
    Strings offered;  // skins already offered on the level-complete screen
    const char* first;
    int count;
  };
  // The price must be below the coins, and the first match in catalogue order wins. With 100 coins
  // p100 fails (100 < 100), while p99 and the video skin at -1 pass, giving "p99" and 2. With -5
  // coins even -1 is too much. "free" stays out throughout because it is owned.
  const Case cases[] = {
      {0, {}, "video", 1},   {99, {}, "video", 1},      {100, {}, "p99", 2},
      {101, {}, "p100", 3},  {101, {"p100"}, "p99", 2}, {101, {"p100", "p99", "video"}, "(none)", 0},
      {-5, {}, "(none)", 0},
  };
  for (const Case& c : cases) {
    P().SetCoinAmount(c.coins);
    P().data->shownInCompleteItems = c.offered;
    EXPECT_EQ(Id(S().UnlockableSkin()), c.first) << c.coins << " coins";
    EXPECT_EQ(S().UnlockableSkinCount(), c.count) << c.coins << " coins";
  }
  P().AddCharacterSkin("p100");
  // Starts with nothing offered, whatever the last table row left, so ownership alone has to rule
  // out p100 and move the offer on to p99.
  P().data->shownInCompleteItems.clear();
  P().SetCoinAmount(101);
  EXPECT_EQ(Id(S().UnlockableSkin()), "p99");
}

TEST_F(ShopTest, LevelRulesForSkins) {
  UseCatalogue({{"l0", 0, 0, 0},
                {"l10", 0, 10, 1},
                {"l14", 0, 14, 2},
                {"l12", 0, 12, 3},
                {"l11", 0, 11, 4},
                {"l5", 0, 5, 5},
                {"l6", 0, 6, 6},
                {"l-2", 0, -2, 7},
                {"top", 0, INT_MAX, 8},
                {"bottom", 0, INT_MIN, 9}});
  struct Near {
    int level;
    const char* skin;
  };
  // The results fit a window of the next three levels, searched in catalogue order and not by
  // nearest level. From 10 it spans 11 to 13 and l12 is listed before l11; from 11 it reaches 14,
  // so l14 wins. From -3 the window includes 0, yet l0 is passed over because it has no lock. Near
  // INT_MAX the upper bound must not wrap round, or "bottom" at INT_MIN could match.
  for (const Near& n :
       {Near{10, "l12"}, Near{11, "l14"}, Near{13, "l14"}, Near{14, "(none)"}, Near{4, "l5"}, Near{1, "(none)"},
        Near{-5, "l-2"}, Near{-3, "l-2"}, Near{-2, "(none)"}, Near{INT_MAX - 1, "top"}, Near{INT_MAX, "(none)"}})
    EXPECT_EQ(Id(S().GetNearCharacter(n.level)), n.skin) << "near " << n.level;

  EXPECT_EQ(Id(S().GetItemByLevel(11)), "l11");
  EXPECT_EQ(Id(S().GetItemByLevel(0)), "(none)");  // 0 means "no level lock"
  // Only 0 is special; a negative level is matched like any other.
  EXPECT_EQ(Id(S().GetItemByLevel(-2)), "l-2");

  // The new character is locked at exactly the current level and the next one at exactly one more.
  // At 12 the next is "(none)", although l14 is within the three levels used above.
  P().SetLevel(5);
  EXPECT_EQ(Id(S().GetNewCharacter()), "l5");
  EXPECT_EQ(Id(S().GetNextCharacter()), "l6");
  P().SetLevel(12);
  EXPECT_EQ(Id(S().GetNewCharacter()), "l12");
  EXPECT_EQ(Id(S().GetNextCharacter()), "(none)");
  // Nothing comes after the last level.
  P().SetLevel(INT_MAX);
  EXPECT_EQ(Id(S().GetNewCharacter()), "top");
  EXPECT_EQ(Id(S().GetNextCharacter()), "(none)");
}

TEST_F(ShopTest, FruitUnlocksByLevel) {
  // f1 and fneg are given at the start since neither price is above 0 and neither level above 1.
  // f0 fails on its price of 30, f4 on its level.
  UseCatalogue({{"s", 0, 0, 0}}, {{"f6", 0, 6, 1},
                                  {"f4", 0, 4, 2},
                                  {"f5a", 0, 5, 3},
                                  {"f5b", 10, 5, 4},
                                  {"f1", 0, 1, 5},
                                  {"f0", 30, 0, 6},
                                  {"fneg", -1, -3, 7}});
  // A new player owns the free starting fruits f1 and fneg.
  EXPECT_EQ(P().data->fruits, (Strings{"f1", "fneg"}));
  P().SetLevel(5);
  // Needs a level equal to the player's, and takes the first in order: f5a before f5b.
  EXPECT_EQ(Id(S().UnlockableFruit()), "f5a");
  // The count follows another rule than the lookup: levels up to the current one, whatever the
  // price, minus owned fruits. Adding f5a therefore lowers it to 3 while the lookup still returns
  // f5a.
  EXPECT_EQ(S().UnlockableFruitCount(), 4);  // f4, f5a, f5b, f0; not f6, not the owned ones
  P().AddFruit("f5a");
  EXPECT_EQ(Id(S().UnlockableFruit()), "f5a");  // owned or not
  EXPECT_EQ(S().UnlockableFruitCount(), 3);
  P().SetLevel(4);
  EXPECT_EQ(Id(S().UnlockableFruit()), "f4");
  P().SetLevel(3);
  EXPECT_EQ(Id(S().UnlockableFruit()), "(none)");
}

TEST_F(ShopTest, MalformedCatalogueEntriesAreSkipped) {
  // The bare 7, the numeric id and the price 4294967296 each cost only their own entry. That price
  // is 2^32, which cut down to 32 bits would be 0 and make the item free. Missing members and a
  // null image do not disqualify an entry, and a string in place of the fruit list reads as an
  // empty list.
  WriteCatalogue(R"({"characterSkins":[{"id":"ok","order":2},7,{"id":3},{"id":"big","price":4294967296},
                     {"id":"first","order":1,"image":null}], "fruits":"none"})");
  Restart();
  EXPECT_EQ(Ids(S().CharacterSkins()), (Strings{"first", "ok"}));
  EXPECT_TRUE(S().Fruits().empty());
  EXPECT_FALSE(warnings_.empty());
}

TEST_F(ShopTest, ACatalogueAssignedWithTheSceneIsUsedAsItIs) {
  eng::Object* holder = eng::Object::create("Shop");
  // The holder stays inactive while it is put together, so the catalogue is already assigned when
  // activation starts the manager.
  holder->setActive(false);
  auto* manager = holder->addComponent<ShopManager>();
  auto* data = holder->addComponent<Kelu::ShopData>();
  // Listed against their order values, so the sorting must also reach a catalogue that did not
  // come from the file.
  data->characterSkins = {{"second", 0, "", 0, 2}, {"first", 0, "", 0, 1}};
  manager->data = data;
  holder->setActive(true);
  EXPECT_EQ(ShopManager::Instance(), manager);
  EXPECT_EQ(Ids(S().CharacterSkins()), (Strings{"first", "second"}));
  EXPECT_EQ(P().CharacterSkinName(), "first");
}

class ShippedCatalogueTest : public ShopTest {
 protected:
  void SetUp() override {
    UseShippedCatalogue();
    ShopTest::SetUp();
  }
};

bool SimpleId(const std::string& id) {
  // all_of is true for an empty string, hence the separate check. Ids also become asset paths, as
  // the end of the shipped catalogue test shows.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

template <class Items>
void CheckIds(const Items& items, const char* kind) {
  std::set<std::string> seen;
  for (const auto& item : items) {
    EXPECT_TRUE(SimpleId(item.id)) << kind << " id \"" << item.id << "\"";
    EXPECT_TRUE(seen.insert(item.id).second) << kind << " id \"" << item.id << "\" twice";
    EXPECT_FALSE(item.image.empty()) << item.id;
    // Ownership is a substring test: one id inside another would hand out both.
    for (const auto& other : items) {
      // Comparing addresses skips just the item itself, so a duplicate id is still caught here.
      // The outer loop visits every item, which covers both directions: "apple" would be found
      // inside "pineapple".
      if (&other != &item) {
        EXPECT_EQ(other.id.find(item.id), std::string::npos) << item.id << " in " << other.id;
      }
    }
  }
}

TEST_F(ShippedCatalogueTest, HasDistinctSimpleIdsAndAMixOfWaysToUnlock) {
  const auto& skins = S().CharacterSkins();
  const auto& fruits = S().Fruits();
  // These stop the test on failure, which keeps the front() calls further down from running on
  // empty lists.
  ASSERT_GE(skins.size(), 8u);
  ASSERT_GE(fruits.size(), 6u);
  CheckIds(skins, "skin");
  CheckIds(fruits, "fruit");

  auto count = [](const auto& items, auto pred) { return std::count_if(items.begin(), items.end(), pred); };
  EXPECT_GE(count(skins, [](const auto& s) { return s.levelToUnlock <= 0 && s.price > 0; }), 2) << "coin skins";
  EXPECT_GE(count(skins, [](const auto& s) { return s.levelToUnlock > 1; }), 2) << "level skins";
  EXPECT_GE(count(fruits, [](const auto& f) { return f.levelToUnlock > 1; }), 3) << "level fruits";

  // A new player gets a skin to play with and at least one fruit for the first level.
  EXPECT_FALSE(P().data->characterSkins.empty());
  EXPECT_FALSE(P().data->fruits.empty());
  EXPECT_EQ(P().CharacterSkin()->id, P().data->characterSkins.front());
  EXPECT_EQ(Kelu::ItemResources::SlicerModel(skins.front().id), "Slicers/" + skins.front().id);
  EXPECT_EQ(Kelu::ItemResources::FruitAsset(fruits.front().id), "Fruits/" + fruits.front().id);
}

}  // namespace
