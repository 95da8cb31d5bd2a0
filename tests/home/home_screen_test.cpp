// The home screen over the live play field: the tap that starts a level, its buttons, the back
// key, the badges and the shop preparation.
#include <algorithm>
#include <typeinfo>

#include "home_fixture.h"

namespace hometest {
namespace {

using Strings = std::vector<std::string>;

// The name under which a level's start is logged: level 7 gives "level_7_start". The tests count
// it among the events to tell one start from none or two.
std::string LevelStart(int level) { return "level_" + std::to_string(level) + "_start"; }

// ---- The tap that starts play -------------------------------------------------------------------

struct StartCase {
  // Becomes the last part of the test's name, so it may hold letters and digits only and must
  // differ from the other cases' names.
  const char* name;
  // Where the tap lands, from the settled screens.
  std::function<glm::vec2(const UIHome*, const UIGlobal*)> where;
};

class TapOutsideControls : public HomeTest, public ::testing::WithParamInterface<StartCase> {};

// The case's point is worked out only after StartGame, because it may depend on where the title or
// the coin counter was laid out.
TEST_P(TapOutsideControls, StartsTheLevelOnceAndClosesTheHomeScreen) {
  StartGame([](Kelu::Profile& p) { p.SetLevel(7); });
  ASSERT_FALSE(gameplay->Playing());
  ASSERT_TRUE(UIGlobal::CoinInfoWished());

  const glm::vec2 at = GetParam().where(home, hud);
  // Only the press is sent before the checks, so the level has to start on touch down; a start on
  // release would fail here.
  rt().input().touchDown(0, at);
  frame();
  EXPECT_TRUE(gameplay->Playing());
  EXPECT_FALSE(home->Active());
  EXPECT_FALSE(UIGlobal::CoinInfoWished());
  EXPECT_EQ(count(events(), LevelStart(7)), 1);
  // The finger is lifted so that the taps below count as new touches and not as the same one held.
  rt().input().touchUp(0, at);
  frame();

  // More taps while the screen fades out are not taken again.
  tap(at);
  // A second place as well, so that the guard against a second start doesn't depend on where the
  // first tap landed.
  tap({540.f, 700.f});
  EXPECT_EQ(count(events(), LevelStart(7)), 1);
  settle();
  EXPECT_TRUE(parked(home));
  EXPECT_FALSE(visible(SceneID::Home));
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Home), home);  // kept for the next level
  EXPECT_TRUE(gameplay->Playing());
}

INSTANTIATE_TEST_SUITE_P(
    Home, TapOutsideControls,
    ::testing::Values(
        StartCase{"MiddleOfTheScreen", [](const UIHome*, const UIGlobal*) { return glm::vec2(540.f, 960.f); }},
        StartCase{"OnTheTitle", [](const UIHome* h, const UIGlobal*) { return HomeTest::centreOf(h, "Title"); }},
        StartCase{"OnTheCoinCounter", [](const UIHome*, const UIGlobal* g) { return HomeTest::centreOf(g, "Pill"); }}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Two actions overlap here: the entrance is still running when the tap asks for the close. Play
// has to start at once, while the close waits for its turn.
TEST_F(HomeTest, ATapWhileTheScreenStillFadesInStartsPlayAndTheScreenClosesAfterItsEntrance) {
  StartServices([](Kelu::Profile& p) { p.SetLevel(3); });
  manager->LoadMainScene();
  // Once the splash has gone (it takes every touch), and before the entrance ends.
  ASSERT_TRUE(runUntil([&] {
    // The screen is null until its scene is loaded, so it is tested before anything else. The
    // splash is the loading screen's parent object, and it is gone once that object is inactive.
    auto* h = screen<UIHome>(SceneID::Home);
    return h && !manager->loadingScreen->gameObject().parent()->activeSelf();
  }));
  // An alpha below 1 and an action still running show that the wait above ended in time; without
  // them the test could pass on a finished entrance.
  ASSERT_LT(screen<UIHome>(SceneID::Home)->canvasGroup->alpha(), 1.f);
  home = screen<UIHome>(SceneID::Home);
  ASSERT_NE(manager->CurrentAction(), nullptr);  // the entrance is still running

  tap({540.f, 960.f});
  ASSERT_NE(Kelu::Gameplay::Instance(), nullptr);
  EXPECT_TRUE(Kelu::Gameplay::Instance()->Playing());
  EXPECT_EQ(count(events(), LevelStart(3)), 1);
  // Lets the entrance and then the close run out. Had the entrance finished last, the alpha would
  // end at 1 and not at 0.
  settle();
  EXPECT_TRUE(parked(home));
  EXPECT_FLOAT_EQ(home->canvasGroup->alpha(), 0.f);
}

// ---- Buttons --------------------------------------------------------------------------------------

struct ButtonCase {
  const char* button;
  // Runs after the screens have settled and is handed the running test itself, so it can look at
  // popups, scenes and the device.
  std::function<void(HomeTest&)> check;  // what the press did
};

class HomeButtons : public HomeTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HomeButtons, APressRunsTheButtonAndDoesNotStartPlay) {
  StartGame();
  const glm::vec2 at = centreOf(home, GetParam().button);
  ASSERT_NE(manager->GetLoadedScene(SceneID::Home), nullptr);
  // Without a button under the point the tap would land on the screen behind it and start the
  // level, and the checks below would then fail for a misleading reason.
  ASSERT_NE(dynamic_cast<eng::Button*>(engine.ui().controlAt(at)), nullptr) << "no control under " << GetParam().button;

  tap(at);
  EXPECT_FALSE(gameplay->Playing());
  EXPECT_TRUE(home->Active());
  EXPECT_TRUE(UIGlobal::CoinInfoWished());
  settle();
  EXPECT_TRUE(visible(SceneID::Home));
  // rfind with position 0 matches at the start of the name only: "level_7_start" gives 0,
  // "button_click_rate" gives npos. So no level event of whatever number may be logged.
  for (const std::string& name : events()) EXPECT_EQ(name.rfind("level_", 0), std::string::npos) << name;
  GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Home, HomeButtons,
    ::testing::Values(ButtonCase{"SettingsButton",
                                 [](HomeTest& t) {
                                   // The whole list is compared, so a second popup opened by the
                                   // same press would fail as well.
                                   EXPECT_EQ(t.popupIds(), std::vector<SceneID>{SceneID::Settings});
                                   EXPECT_TRUE(HomeTest::events().empty());
                                 }},
                      ButtonCase{"RateButton",
                                 [](HomeTest& t) {
                                   EXPECT_EQ(t.popupIds(), std::vector<SceneID>{SceneID::Rate});
                                   EXPECT_EQ(HomeTest::events(), Strings{"button_click_rate"});
                                 }},
                      ButtonCase{"SocialButton",
                                 [](HomeTest& t) {
                                   // The app link first, then the web page as its fallback.
                                   EXPECT_EQ(t.device_->urls, (Strings{Kelu::BuildSettings::SOCIAL_PAGE_APP_LINK,
                                                                       Kelu::BuildSettings::SOCIAL_PAGE_WEB_URL}));
                                   EXPECT_EQ(HomeTest::events(), Strings{"button_click_facebook"});
                                   EXPECT_TRUE(t.popupIds().empty());
                                 }},
                      ButtonCase{"SlicerShopButton",
                                 [](HomeTest& t) {
                                   auto* shop = t.screen<SceneStandIn>(SceneID::SlicerShop);
                                   ASSERT_NE(shop, nullptr);
                                   EXPECT_TRUE(t.visible(SceneID::SlicerShop));
                                   // One press must open the shop once; a press handled twice
                                   // would show here as a second init.
                                   EXPECT_EQ(shop->inits, 1);
                                 }},
                      ButtonCase{"FruitShopButton",
                                 [](HomeTest& t) {
                                   auto* shop = t.screen<SceneStandIn>(SceneID::FruitShop);
                                   ASSERT_NE(shop, nullptr);
                                   EXPECT_TRUE(t.visible(SceneID::FruitShop));
                                   EXPECT_EQ(shop->inits, 1);
                                 }}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.button); });

// ---- Back key ---------------------------------------------------------------------------------------

TEST_F(HomeTest, TheBackKeyAsksToLeaveAndOnTheExitPopupReachesThePopupOnly) {
  StartGame();
  rt().input().backKey();
  frame();
  settle();
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Exit});
  auto* exit = screen<PopupStandIn>(SceneID::Exit);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->inits, 1);
  EXPECT_FALSE(gameplay->Playing());

  // The popup is on top now, so it gets this key: its back count goes to 1, while its init count
  // stays at 1 because the home screen did not ask for it again.
  rt().input().backKey();
  frame();
  settle();
  EXPECT_EQ(exit->backs, 1);
  EXPECT_EQ(exit->inits, 1);
  EXPECT_EQ(popupIds(), std::vector<SceneID>{SceneID::Exit});
  EXPECT_TRUE(home->Active());
}

// ---- Fades ----------------------------------------------------------------------------------------

TEST_F(HomeTest, TheEntranceFadesForHalfASecondAndTheExitForThreeTenthsBeforeTheQueueMovesOn) {
  StartServices();
  manager->LoadMainScene();
  ASSERT_TRUE(runUntil([&] { return screen<UIHome>(SceneID::Home) != nullptr; }));
  home = screen<UIHome>(SceneID::Home);
  // Opened by the loader; its entrance holds the queue (the HUD waits behind it).
  int frames = 0;
  // The loop ends when the queue is idle; the limit of 40 frames keeps a stuck queue from hanging
  // the test. In each pass the HUD must not exist yet, which shows that it waits for the fade.
  while (manager->CurrentAction() && visible(SceneID::Home) && frames < 40) {
    EXPECT_EQ(screen<UIGlobal>(SceneID::GlobalUI), nullptr);
    frame();
    ++frames;
  }
  // The count starts when the screen is first seen, not exactly when the fade begins, so a
  // difference of up to two and a half frames is allowed.
  EXPECT_NEAR(frames * kStep, UIHome::FADE_IN_DURATION, 2.5f * kStep);
  EXPECT_FLOAT_EQ(home->canvasGroup->alpha(), 1.f);
  EXPECT_FLOAT_EQ(home->instruction->alpha(), 1.f);
  settle();

  manager->CloseScene(SceneID::Home);
  // This frame lets the queue take up the close before the loop asks for the current action. It
  // belongs to the fade's time, so the count starts at 1.
  frame();
  frames = 1;
  while (manager->CurrentAction() && frames < 40) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, UIHome::FADE_OUT_DURATION, 2.5f * kStep);
  EXPECT_FLOAT_EQ(home->instruction->alpha(), 0.f);
  EXPECT_TRUE(parked(home));
}

// ---- Badges --------------------------------------------------------------------------------------

struct BadgeCase {
  const char* name;
  int coins;
  int level;
  BadgeState slicer;
  BadgeState fruit;
};

class HomeBadges : public HomeTest, public ::testing::WithParamInterface<BadgeCase> {};

// Prices must lie below the balance, while levels need only be reached. With 200 coins only the
// skin for 100 counts, so the slicer badge reads 1; at level 6 the fruits of levels 5 and 6 both
// count, so the fruit badge reads 2.
TEST_P(HomeBadges, CountTheItemsThePlayerCanNewlyGet) {
  const BadgeCase& c = GetParam();
  StartGame([&](Kelu::Profile& p) {
    p.SetCoinAmount(c.coins);
    p.SetLevel(c.level);
  });
  const BadgeState slicer = badge(home->slicerNotification, home->newSlicerAmount);
  const BadgeState fruit = badge(home->fruitNotification, home->newFruitAmount);
  EXPECT_EQ(slicer.shown, c.slicer.shown);
  EXPECT_EQ(fruit.shown, c.fruit.shown);
  // The number matters only on a badge that shows; the cases without one leave it empty, and it is
  // not compared.
  if (c.slicer.shown) {
    EXPECT_EQ(slicer.number, c.slicer.number);
  }
  if (c.fruit.shown) {
    EXPECT_EQ(fruit.number, c.fruit.number);
  }
}

// Skins cost 100, 200 and 300; fruits unlock at levels 5 and 6.
INSTANTIATE_TEST_SUITE_P(Home, HomeBadges,
                         ::testing::Values(BadgeCase{"NothingNew", 0, 1, {false, ""}, {false, ""}},
                                           BadgeCase{"ThreeAffordableSkins", 301, 1, {true, "3"}, {false, ""}},
                                           // A price equal to the balance is not affordable.
                                           BadgeCase{"PriceEqualToTheBalance", 200, 6, {true, "1"}, {true, "2"}},
                                           BadgeCase{"OneFruitReached", 0, 5, {false, ""}, {true, "1"}}),
                         [](const ::testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

TEST_F(HomeTest, BadgesAreCountedWhenTheScreenOpensAndAgainWhenItReopens) {
  StartGame();
  ASSERT_FALSE(badge(home->slicerNotification, home->newSlicerAmount).shown);
  // Enough for the skins at 100 and 200 but not for the one at 300, hence the "2" after reopening.
  profile->SetCoinAmount(250);
  run(3);
  EXPECT_FALSE(badge(home->slicerNotification, home->newSlicerAmount).shown);  // not while it is shown

  // The screen has to be closed before it can open again, and starting the level is what closes
  // it. This is also the first of the two starts counted at the end.
  tap({540.f, 960.f});
  settle();
  ASSERT_TRUE(parked(home));
  manager->OpenScene(SceneID::Home);
  settle();
  ASSERT_TRUE(visible(SceneID::Home));
  const BadgeState slicer = badge(home->slicerNotification, home->newSlicerAmount);
  EXPECT_TRUE(slicer.shown);
  EXPECT_EQ(slicer.number, "2");
  // Reopened, it waits for a new first tap.
  EXPECT_TRUE(home->Active());
  tap({540.f, 960.f});
  // The level is still 1, as nothing here finished it, so both starts carry the same name and add
  // up to 2.
  EXPECT_EQ(count(events(), LevelStart(1)), 2);
}

// ---- Shop preparation ---------------------------------------------------------------------------

template <class Kind>
std::vector<std::string> IdsOf(const std::any& data) {
  std::vector<std::string> ids;
  // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
  // payload ends as a failed check and an empty list.
  const auto* items = std::any_cast<Kelu::ShopItemArray>(&data);
  // EXPECT and not ASSERT: ASSERT returns without a value, which a function that returns a vector
  // can't do.
  EXPECT_NE(items, nullptr) << "the shop did not receive an item array";
  if (!items) return ids;
  for (const Kelu::ShopItemData* item : *items) {
    // Compares the item's real type with Kind, not the base type of the pointer, so a shop that
    // was handed the other shop's items fails even if the ids agree.
    EXPECT_EQ(typeid(*item), typeid(Kind));
    ids.push_back(item->id);
  }
  return ids;
}

TEST_F(HomeTest, TheSlicerShopMarksTheSkinsThePlayerCanAffordAsShown) {
  StartGame([](Kelu::Profile& p) { p.SetCoinAmount(200); });
  // The handler is called directly and the marks are read before a frame runs: they have to be set
  // within the call, not once the shop has opened.
  home->SlicerShop();
  EXPECT_TRUE(profile->ShownInShop("saw"));       // 100 < 200
  EXPECT_FALSE(profile->ShownInShop("gear"));     // 200: equal to the balance
  EXPECT_FALSE(profile->ShownInShop("diamond"));  // 300
  EXPECT_FALSE(profile->ShownInShop("ring"));     // owned already
  settle();
  auto* shop = screen<SceneStandIn>(SceneID::SlicerShop);
  ASSERT_NE(shop, nullptr);
  // The shop gets all four skins in their order, including those that are owned or too dear; the
  // marks above don't filter the list.
  EXPECT_EQ(IdsOf<Kelu::CharacterSkin>(shop->data), (Strings{"ring", "saw", "gear", "diamond"}));
}

TEST_F(HomeTest, TheFruitShopHandsOverTheFruitsWhoseLevelIsReached) {
  StartGame([](Kelu::Profile& p) { p.SetLevel(5); });
  ASSERT_FALSE(profile->FruitOwned("watermelon"));
  // Ownership changes within this call as well, before the shop opens. At level 5 the watermelon
  // is handed over and the strawberry, one level further, is not.
  home->FruitShop();
  EXPECT_TRUE(profile->FruitOwned("watermelon"));   // unlocks at 5
  EXPECT_FALSE(profile->FruitOwned("strawberry"));  // unlocks at 6
  EXPECT_TRUE(profile->FruitOwned("apple"));
  settle();
  auto* shop = screen<SceneStandIn>(SceneID::FruitShop);
  ASSERT_NE(shop, nullptr);
  // The strawberry is still locked but must be in the list, so the shop can show it.
  EXPECT_EQ(IdsOf<Kelu::FruitItem>(shop->data), (Strings{"apple", "watermelon", "strawberry"}));
}

}  // namespace
}  // namespace hometest
