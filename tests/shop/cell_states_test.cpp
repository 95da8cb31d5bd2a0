// What a cell shows and allows for each combination of the item's price and unlock level and the
// player's ownership, selection, level and coins.
#include <gtest/gtest.h>

#include "platform/ui/late_picture.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"
#include "shop/fruit_shop_item_view.h"
#include "shop_fixture.h"

namespace shoptest {
namespace {

// The signs a cell can carry; exactly one is expected to be visible in any state.
enum class Marker { Level, Price, Video, Select, Selected };

const char* Name(Marker m) {
  switch (m) {
    case Marker::Level: return "level";
    case Marker::Price: return "price";
    case Marker::Video: return "video";
    case Marker::Select: return "select";
    case Marker::Selected: return "selected";
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // still warn when a new marker is left out.
  return "?";
}

// The first six fields are the input, item first and then player; the rest is what the cell must
// show and do.
struct CellCase {
  int price;
  // Zero or less means no level lock: the row with -3 falls through to its price.
  int levelToUnlock;
  bool owned;
  bool selected;
  int playerLevel;
  int coins;
  Marker marker;
  bool usable;
  // Null where a tap does nothing. That is not the same as unusable: a selected cell is usable and
  // still has no action.
  ShopItemView::Action action;
  const char* label;  // the level or price text, where one shows
};

constexpr auto kSelect = &ShopItemView::Select;
constexpr auto kBuy = &ShopItemView::Buy;
constexpr auto kWatch = &ShopItemView::WatchAd;

// The rows fix an order of precedence. Selection and ownership come first, then a level lock,
// which once reached also makes the item free: price 999 at level 30 with no coins is Select. Only
// items without a level lock get to their price, where a negative one means video and the rest
// compare coins, so 100 coins do not buy an item at 100 but 101 do.
const CellCase kCases[] = {
    // Level-locked until the player gets there, then usable without buying.
    {0, 5, false, false, 4, 0, Marker::Level, false, nullptr, "Level 5"},
    {0, 5, false, false, 5, 0, Marker::Select, true, kSelect, nullptr},
    {999, 12, false, false, 30, 0, Marker::Select, true, kSelect, nullptr},
    {0, 5, false, true, 5, 0, Marker::Selected, true, nullptr, nullptr},
    // Owned beats the level lock.
    {0, 5, true, false, 1, 0, Marker::Select, true, kSelect, nullptr},
    // Coins: strictly more than the price.
    {100, 0, false, false, 1, 100, Marker::Price, false, nullptr, "100"},
    {100, 0, false, false, 1, 101, Marker::Price, true, kBuy, "100"},
    {100, -3, false, false, 1, 0, Marker::Price, false, nullptr, "100"},
    {0, 0, false, false, 1, 5, Marker::Price, true, kBuy, "0"},
    {0, 0, false, false, 1, 0, Marker::Price, false, nullptr, "0"},
    {250, 0, true, false, 1, 0, Marker::Select, true, kSelect, nullptr},
    {250, 0, true, true, 1, 0, Marker::Selected, true, nullptr, nullptr},
    // A negative price is a rewarded video, whatever the coins.
    {-1, 0, false, false, 1, 0, Marker::Video, true, kWatch, nullptr},
    {-1, 0, true, false, 1, 0, Marker::Select, true, kSelect, nullptr},
    {-1, 0, true, true, 1, 0, Marker::Selected, true, nullptr, nullptr},
};

class CellStates : public ShopScreenTest {
 protected:
  // Collects every visible marker instead of stopping at the first, so a stale one left over from
  // an earlier state makes the list too long and fails.
  static std::vector<Marker> ShownMarkers(const ShopItemView& v) {
    std::vector<Marker> shown;
    if (Visible(v.levelText)) shown.push_back(Marker::Level);
    if (Visible(v.buyButton)) shown.push_back(Marker::Price);
    if (Visible(v.adButton)) shown.push_back(Marker::Video);
    if (Visible(v.selectButton)) shown.push_back(Marker::Select);
    if (Visible(v.selectedIcon)) shown.push_back(Marker::Selected);
    return shown;
  }

  void Expect(const ShopItemView& v, const CellCase& c) {
    EXPECT_EQ(ShownMarkers(v), std::vector<Marker>{c.marker}) << "expected only the " << Name(c.marker) << " marker";
    EXPECT_EQ(v.button->interactable(), c.usable);
    // The whole cell is dimmed to half when it cannot be used, in step with the button.
    EXPECT_FLOAT_EQ(v.whole->alpha(), c.usable ? 1.f : 0.5f);
    EXPECT_TRUE(v.action == c.action) << "a tap runs the wrong action";
    // The label is null in rows that show no text, so it may be compared only behind these two
    // marker checks.
    if (c.marker == Marker::Level) {
      EXPECT_EQ(v.levelText->text(), c.label);
    }
    if (c.marker == Marker::Price) {
      EXPECT_EQ(v.priceText->text(), c.label);
    }
  }
};

TEST_F(CellStates, SlicerCellFollowsPriceLevelOwnershipAndSelection) {
  UIShop* shop = OpenSlicers();
  ASSERT_NE(shop, nullptr);
  ShopItemView& cell = *shop->itemViews.at(0);
  int n = 0;
  for (const CellCase& c : kCases) {
    // A fresh id per case: ownership is kept in the profile for good.
    const std::string id = "probe" + std::to_string(n++) + "x";
    // The counter has moved on by now, so messages count from 1 while ids count from 0: "case 1"
    // is probe0x.
    SCOPED_TRACE("case " + std::to_string(n) + ": price " + std::to_string(c.price) + ", level " +
                 std::to_string(c.levelToUnlock) + (c.owned ? ", owned" : "") + (c.selected ? ", selected" : "") +
                 ", player level " + std::to_string(c.playerLevel) + ", coins " + std::to_string(c.coins));
    const Kelu::CharacterSkin item{id, c.price, "slicer_saw", c.levelToUnlock, 0};
    if (c.owned) Player().AddCharacterSkin(id);
    // Every row sets the selection, falling back to another skin, so that the previous row's id
    // does not stay selected.
    Player().SetCharacterSkinName(c.selected ? id : "ring");
    Player().SetLevel(c.playerLevel);
    Player().SetCoinAmount(c.coins);
    // The player's state has to be in place first, since the cell works out its marker from it
    // while being set.
    cell.Set(&item);
    Expect(cell, c);
    // The cell keeps a pointer to the item, which is local to this pass of the loop; it is let go
    // before the item dies.
    cell.Set(nullptr);
  }
}

TEST_F(CellStates, FruitCellIsSelectedOnlyWhileChosenForTheNextLevel) {
  UIShop* shop = OpenFruits();
  ASSERT_NE(shop, nullptr);
  ShopItemView& cell = *shop->itemViews.at(0);
  ASSERT_NE(dynamic_cast<Kelu::FruitShopItemView*>(&cell), nullptr);
  const Kelu::FruitItem kiwi{"kiwi", 0, "fruit_kiwi", 12, 0};
  Player().SetLevel(3);
  cell.Set(&kiwi);
  Expect(cell, {0, 12, false, false, 3, 0, Marker::Level, false, nullptr, "Level 12"});

  // The player is still at level 3, below the 12 needed, so only ownership can turn the lock into
  // Select.
  Player().AddFruit("kiwi");
  Player().SetFruitName("");
  cell.Set(&kiwi);
  Expect(cell, {0, 12, true, false, 3, 0, Marker::Select, true, kSelect, nullptr});

  Player().SetFruitName("kiwi");
  // The item stays the same and only the player's choice changed, so Refresh alone has to bring
  // the marker up to date.
  cell.Refresh();
  Expect(cell, {0, 12, true, true, 3, 0, Marker::Selected, true, nullptr, nullptr});
}

TEST_F(CellStates, OpeningFillsOneCellPerItemInOrder) {
  Player().SetLevel(1);
  UIShop* shop = OpenSlicers();
  ASSERT_NE(shop, nullptr);
  const auto& skins = Kelu::ShopManager::Instance()->CharacterSkins();
  // Fatal, because the loops below index the cells by catalogue position.
  ASSERT_GE(shop->itemViews.size(), skins.size()) << "a cell for every catalogue skin";
  // Addresses are compared, not contents: each cell points at the catalogue's own entry, in
  // catalogue order.
  for (std::size_t i = 0; i < skins.size(); ++i) EXPECT_EQ(shop->itemViews[i]->data, &skins[i]);
  // Every picture is the item's own, at full size: shown, or shown once its painting is done.
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const eng::UiImage& picture = *shop->itemViews[i]->image;
    const eng::LatePicture* late = picture.gameObject().getComponent<eng::LatePicture>();
    // A picture still being painted is held by the LatePicture, so the waiting sprite is checked
    // while there is one, and otherwise the sprite on the image. This keeps the result independent
    // of how far painting has got.
    const std::shared_ptr<eng::Sprite>& shown = late && late->waiting() ? late->waiting() : picture.sprite();
    ASSERT_NE(shown, nullptr) << skins[i].image;
    EXPECT_EQ(shown, rt().resources().asset<eng::Sprite>("Sprites/" + skins[i].image));
  }
  manager->CloseScene(SceneID::SlicerShop);
  Settle();

  // Reopened with a shorter list: the first cell takes the new item, the rest keep theirs.
  const Kelu::CharacterSkin extra{"extra", 10, "slicer_gear", 0, 0};
  // One item is given to a shop with many cells. Only cell 0 is filled again; cell 1 still points
  // at the second skin from the first opening.
  shop = Open(SceneID::SlicerShop, {&extra});
  EXPECT_EQ(shop->itemViews[0]->data, &extra);
  EXPECT_EQ(shop->itemViews[1]->data, &skins[1]);
}

TEST_F(CellStates, PictureTakes256OnItsLongerSide) {
  struct Size {
    int w, h;
    glm::vec2 expected;
  };
  // The longer side becomes 256, scaling small pictures up as well, and the other side keeps the
  // ratio with its fraction cut off: 300 x 700 gives 300 * 256 / 700 = 109.7, so 109, and 1023 of
  // 1024 gives 255.75, so 255.
  const Size sizes[] = {{256, 256, {256, 256}}, {100, 50, {256, 128}},  {50, 100, {128, 256}},
                        {300, 700, {109, 256}}, {700, 300, {256, 109}}, {1024, 1023, {256, 255}}};
  UIShop* shop = OpenSlicers();
  ShopItemView& cell = *shop->itemViews.at(0);
  for (const Size& s : sizes) {
    const std::string image = "probe_" + std::to_string(s.w) + "x" + std::to_string(s.h);
    // Registered under a name of its own for each size, and before the cell is set, because the
    // cell finds its picture by that name.
    rt().resources().registerAsset<eng::Sprite>("Sprites/" + image, eng::Sprite::fromBitmap(eng::Bitmap(s.w, s.h)));
    const Kelu::CharacterSkin item{"probe", 0, image, 0, 0};
    cell.Set(&item);
    EXPECT_EQ(cell.image->rectNode().sizeDelta(), s.expected) << s.w << " x " << s.h;
  }
}

}  // namespace
}  // namespace shoptest
