// What a tap on a cell does: coin purchases, rewarded-video unlocks and selections, with their
// events and sounds, the gameplay rebuilt behind the shop, and which shop closes.
#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace shoptest {
namespace {

using Kelu::RewardedVideoState;
using Strings = std::vector<std::string>;

// Taps real shop cells and checks the outcome at two moments: right after the tap, when coins,
// ownership and events have changed, and after Settle, when the queued scene work has run and the
// level is either rebuilt or still paused. A test usually opens its shop, takes a reference to the
// level waiting behind it and empties the event queue before tapping, so that later checks see the
// tap's effects alone. Items are either locals, whose addresses the cells hold and which must stay
// alive with them, or entries of the shop manager's catalogue.
class ShopActions : public ShopScreenTest {
 protected:
  // The controller of the level as it is now; null once the gameplay scene was rebuilt.
  eng::Ref<Kelu::Gameplay> Level() const { return eng::Ref<Kelu::Gameplay>(Play()); }
  // Needs a reference taken before the tap: it turns null when the old level is destroyed. A level
  // that merely resumed fails the first condition, and a new one that is still paused fails the
  // last.
  static bool Rebuilt(const eng::Ref<Kelu::Gameplay>& before) { return !before && Play() && !Play()->InPauseState(); }
};

// The comparison is strict: at a price of 100, 100 coins buy nothing, while 101 buy the skin and
// leave 1.
TEST_F(ShopActions, CoinsBuyOnlyWhenTheyExceedThePrice) {
  const Kelu::CharacterSkin blade{"blade", 100, "slicer_saw", 0, 0};
  const Kelu::CharacterSkin gift{"gift", 0, "slicer_gear", 0, 0};
  Player().SetCoinAmount(100);
  UIShop* shop = Open(SceneID::SlicerShop, {&blade, &gift});
  ShopItemView& cell = *shop->itemViews[0];
  const auto level = Level();
  ClearEvents();

  // As many coins as the price, or a free item not owned: the tap does nothing.
  Tap(cell);
  Tap(*shop->itemViews[1]);
  Settle();
  EXPECT_EQ(Player().CoinAmount(), 100);
  EXPECT_FALSE(Player().CharacterSkinOwned("blade"));
  EXPECT_FALSE(Player().CharacterSkinOwned("gift"));
  EXPECT_TRUE(Shown(SceneID::SlicerShop));
  // A live reference that is still paused shows the level was neither rebuilt nor resumed.
  EXPECT_TRUE(level && level->InPauseState());
  EXPECT_TRUE(Events().empty());
  // A key enters the sound dictionary at its first lookup and is kept, so this check has to come
  // before the purchase that plays the sound.
  EXPECT_FALSE(SoundPlayed("coin_spend"));

  manager->CloseScene(SceneID::SlicerShop);
  Settle();
  Player().SetCoinAmount(101);
  shop = Open(SceneID::SlicerShop, {&blade, &gift});
  // The cell is read again from the reopened shop. Events were not cleared since the first taps,
  // so the exact list below also shows that closing and reopening add none.
  Tap(*shop->itemViews[0]);
  EXPECT_EQ(Player().CoinAmount(), 1);
  EXPECT_EQ(Player().CoinChanges().Of(Kelu::CoinSource::ShopPurchase), -100);
  EXPECT_TRUE(Player().CharacterSkinOwned("blade"));
  // Buying also equips the skin, without a second tap.
  EXPECT_EQ(Player().CharacterSkinName(), "blade");
  EXPECT_TRUE(SoundPlayed("coin_spend"));
  EXPECT_EQ(Events(), Strings{"character_buy_blade"});
  Settle();
  EXPECT_TRUE(Rebuilt(level)) << "the next level is built with the new skin";
  EXPECT_FALSE(Shown(SceneID::SlicerShop));
}

TEST_F(ShopActions, OnlyAWatchedVideoUnlocksASkin) {
  const Kelu::CharacterSkin spinner{"spinner", -1, "slicer_shuriken", 0, 0};
  UIShop* shop = Open(SceneID::SlicerShop, {&spinner});
  // Replaces the request hook on cells that already exist, so it has to follow Open.
  AnswerVideosMyself(*shop);
  ShopItemView& cell = *shop->itemViews[0];
  const auto level = Level();
  ClearEvents();

  // One cell goes through all three outcomes in turn, so each pass also shows that the previous
  // failure left it able to ask again.
  for (RewardedVideoState state :
       {RewardedVideoState::Closed, RewardedVideoState::NotReady, RewardedVideoState::Failed}) {
    SCOPED_TRACE(static_cast<int>(state));
    Tap(cell);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].place, "SkinShop");
    asks[0].answer(state);
    // Emptied on each pass so that the next tap must produce exactly one new request.
    asks.clear();
    Settle();
    EXPECT_FALSE(Player().CharacterSkinOwned("spinner"));
    EXPECT_TRUE(Visible(cell.adButton));
    EXPECT_TRUE(cell.action == &ShopItemView::WatchAd);
    EXPECT_TRUE(Shown(SceneID::SlicerShop));
    EXPECT_TRUE(level && level->InPauseState());
    EXPECT_TRUE(Events().empty());
  }

  Tap(cell);
  ASSERT_EQ(asks.size(), 1u);
  asks[0].answer(RewardedVideoState::Watched);
  EXPECT_TRUE(Player().CharacterSkinOwned("spinner"));
  EXPECT_EQ(Player().CharacterSkinName(), "spinner");
  // Order matters: the ad unlock is reported first, then the same buy event a coin purchase sends.
  EXPECT_EQ(Events(), (Strings{"character_unlock_by_ad_spinner", "character_buy_spinner"}));
  Settle();
  EXPECT_TRUE(Rebuilt(level));
  EXPECT_FALSE(Shown(SceneID::SlicerShop));
}

TEST_F(ShopActions, AWatchedVideoGivesAFruitAndKeepsTheFruitShopOpen) {
  const Kelu::FruitItem grape{"grape", -1, "fruit_grape", 0, 0};
  UIShop* shop = Open(SceneID::FruitShop, {&grape});
  AnswerVideosMyself(*shop);
  ShopItemView& cell = *shop->itemViews[0];
  const auto level = Level();
  ClearEvents();

  Tap(cell);
  ASSERT_EQ(asks.size(), 1u);
  asks[0].answer(RewardedVideoState::Watched);
  EXPECT_TRUE(Player().FruitOwned("grape"));
  EXPECT_EQ(Player().FruitName(), "grape");
  EXPECT_EQ(Events(), (Strings{"theme_unlock_by_ad_grape", "fruit_buy_grape"}));
  // Checked before Settle, so the refresh cannot come from reopening the shop.
  EXPECT_TRUE(Visible(cell.selectedIcon)) << "the cell is refreshed at once";
  EXPECT_EQ(cell.action, nullptr);

  Settle();
  // Unlike a level that was paused when the shop opened, the rebuilt one is not paused, although
  // the shop is still up.
  EXPECT_TRUE(Rebuilt(level));
  ASSERT_NE(Play()->FruitAsset(), nullptr);
  EXPECT_EQ(Play()->FruitAsset()->name, "grape");
  ASSERT_TRUE(Shown(SceneID::FruitShop));
  EXPECT_EQ(manager->VisibleScenes().back()->id(), SceneID::FruitShop) << "still over the rebuilt level";
}

TEST_F(ShopActions, SelectingASkinEquipsItAndLeavesTheShop) {
  // Owned before the shop opens, so the cell offers its select button instead of a price.
  Player().AddCharacterSkin("saw");
  // Finds a cell by item id, so the test does not depend on catalogue order; gives null if no cell
  // holds that id.
  auto cellOf = [](UIShop* shop, const std::string& id) -> ShopItemView* {
    for (auto& view : shop->itemViews)
      if (view->data && view->data->id == id) return view.get();
    return nullptr;
  };
  UIShop* shop = OpenSlicers();
  ShopItemView* saw = cellOf(shop, "saw");
  ASSERT_NE(saw, nullptr);
  ASSERT_TRUE(Visible(saw->selectButton));
  const auto level = Level();
  ClearEvents();

  Tap(*saw);
  Settle();
  EXPECT_EQ(Player().CharacterSkinName(), "saw");
  EXPECT_EQ(Events(), Strings{"character_select_saw"});
  EXPECT_TRUE(SoundPlayed("equip"));
  EXPECT_TRUE(Rebuilt(level));
  EXPECT_FALSE(Shown(SceneID::SlicerShop));

  // The skin in use shows as selected and ignores taps.
  saw = cellOf(OpenSlicers(), "saw");
  ASSERT_NE(saw, nullptr);
  EXPECT_TRUE(Visible(saw->selectedIcon));
  // A fresh reference, because the first one went null with the level that the selection replaced.
  const auto current = Level();
  ClearEvents();
  Tap(*saw);
  Settle();
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Shown(SceneID::SlicerShop));
  EXPECT_TRUE(current && current->InPauseState());
}

TEST_F(ShopActions, AChosenFruitIsUsedForTheNextLevelOnly) {
  UIShop* shop = OpenFruits();
  ShopItemView& orange = *shop->itemViews[1];
  // Guards the fixed index above: a reordered catalogue stops the test here.
  ASSERT_EQ(orange.data->id, "orange");
  ASSERT_TRUE(Visible(orange.selectButton)) << "a starting fruit";
  const auto level = Level();
  ClearEvents();

  Tap(orange);
  EXPECT_EQ(Events(), Strings{"fruit_select_orange"});
  EXPECT_FALSE(SoundPlayed("equip")) << "only skins make the equip sound";
  Settle();
  EXPECT_FALSE(Shown(SceneID::FruitShop));
  EXPECT_TRUE(Rebuilt(level));
  ASSERT_NE(Play()->FruitAsset(), nullptr);
  EXPECT_EQ(Play()->FruitAsset()->name, "orange");

  // The level took the choice; no fruit is selected any more.
  shop = OpenFruits();
  for (auto& view : shop->itemViews) EXPECT_FALSE(Visible(view->selectedIcon)) << view->data->id;
}

TEST_F(ShopActions, AChosenFruitIsStillPlayedWhenABuyRebuildsTheLevelBehindTheShop) {
  // Usable from level 1 without being owned, so no random draw can give it.
  const Kelu::FruitItem lemon{"lemon", 0, "fruit_lemon", 1, 0};
  const Kelu::CharacterSkin blade{"blade", 100, "slicer_saw", 0, 0};
  // The last check relies on this: if lemon were owned, drawing it again would pass unnoticed.
  ASSERT_FALSE(Player().FruitOwned("lemon"));
  UIShop* fruits = Open(SceneID::FruitShop, {&lemon});
  Tap(*fruits->itemViews[0]);
  Settle();
  ASSERT_FALSE(Shown(SceneID::FruitShop));
  ASSERT_EQ(Play()->FruitAsset()->name, "lemon");

  Player().SetCoinAmount(101);
  UIShop* slicers = Open(SceneID::SlicerShop, {&blade});
  // Taken again because choosing the fruit already replaced the level; this is the one built with
  // lemon and not yet played.
  const auto chosen = Level();
  Tap(*slicers->itemViews[0]);
  Settle();
  ASSERT_EQ(Player().CharacterSkinName(), "blade");
  ASSERT_FALSE(Shown(SceneID::SlicerShop));
  ASSERT_TRUE(Rebuilt(chosen));
  EXPECT_EQ(Play()->FruitAsset()->name, "lemon") << "the level that is played next";

  // Played, the choice is spent: the level after it draws from the owned fruits again.
  Play()->SetPlaying(true);
  manager->ReloadScene(SceneID::Gameplay);
  Settle();
  // The draw is random, so ownership is checked, not a name; lemon, never owned, would fail.
  EXPECT_TRUE(Player().FruitOwned(Play()->FruitAsset()->name)) << Play()->FruitAsset()->name;
}

}  // namespace
}  // namespace shoptest
