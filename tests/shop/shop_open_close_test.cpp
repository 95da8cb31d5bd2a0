// The gameplay waits while a shop is open: paused on opening, resumed by the back key or the back
// button, with the screen parked for the next visit.
#include <gtest/gtest.h>

#include <vector>

#include "screens/shine.h"
#include "shop_fixture.h"

namespace shoptest {
namespace {

class ShopOpenClose : public ShopScreenTest {};

TEST_F(ShopOpenClose, TheGameplayIsPausedWhileAShopIsOpen) {
  const eng::Ref<Kelu::Gameplay> level(Play());
  ASSERT_TRUE(level && level->InPlayState());

  UIShop* shop = OpenSlicers();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(level->InPauseState());
  rt().input().backKey();
  Settle();
  EXPECT_FALSE(Shown(SceneID::SlicerShop));
  EXPECT_FALSE(shop->gameObject().activeSelf()) << "parked for the next visit";
  EXPECT_TRUE(level && level->InPlayState()) << "the same level goes on";

  // Both shops close through their own back button, by the id they were opened under.
  for (SceneID id : {SceneID::FruitShop, SceneID::SlicerShop}) {
    SCOPED_TRACE(SceneManager::GetSceneName(id));
    UIShop* opened = id == SceneID::FruitShop ? OpenFruits() : OpenSlicers();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(level->InPauseState());
    eng::Object* back = opened->gameObject().findChild("Back");
    ASSERT_NE(back, nullptr);
    Tap(*back);
    Settle();
    EXPECT_FALSE(Shown(id));
    EXPECT_TRUE(level && level->InPlayState());
  }
  EXPECT_EQ(OpenSlicers(), shop) << "the parked screen is reused";
}

TEST_F(ShopOpenClose, TheTitleBarFollowsTheBalance) {
  Player().SetCoinAmount(37);
  UIShop* shop = OpenSlicers();
  ASSERT_TRUE(shop->coinText);
  EXPECT_EQ(shop->coinText->text(), "37");
  Player().SetCoinAmount(1234);
  Frame();
  EXPECT_EQ(shop->coinText->text(), "1234");
}

// The shine turns behind the selected cell only, and stops with the parked screen.
TEST_F(ShopOpenClose, OnlyTheSelectedCellsShineTurns) {
  UIShop* shop = OpenSlicers();
  ASSERT_NE(shop, nullptr);
  std::vector<Kelu::Shine*> shines;
  for (const auto& view : shop->itemViews)
    if (eng::Object* node = view->gameObject().findChild("Shine")) shines.push_back(node->getComponent<Kelu::Shine>());
  ASSERT_EQ(shines.size(), shop->itemViews.size());
  int turning = 0;
  for (std::size_t i = 0; i < shines.size(); ++i) {
    ASSERT_NE(shines[i], nullptr);
    const bool selected = shop->itemViews[i]->selectedIcon->activeInHierarchy();
    EXPECT_EQ(shines[i]->tweener.isActive(), selected) << "cell " << i;
    turning += selected ? 1 : 0;
  }
  EXPECT_EQ(turning, 1);
  rt().input().backKey();
  Settle();
  for (Kelu::Shine* s : shines) EXPECT_FALSE(s->tweener.isActive());
}

}  // namespace
}  // namespace shoptest
