// The level-complete screen: the box rows and their coins, selling with and without the video,
// the unlock page, and the sequence's timings on the virtual clock.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "gameplay/asset_manager.h"
#include "platform/scene/find.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "screen_fixture.h"
#include "screens/complete/complete_scene_builder.h"
#include "support/covered_pixels.h"

namespace screentest {
namespace {

using Kelu::FruitStack;
using Kelu::UIComplete;
using Row = std::vector<eng::Ref<eng::UiImage>>;

class CompleteTest : public ScreenTest {
 protected:
  CompleteTest() {
    // A catalogue with nothing to offer unless a test adds it.
    Kelu::ShopData* shop = Kelu::ShopManager::Instance()->data;
    shop->characterSkins = {Kelu::CharacterSkin("ring", 0, "slicer_ring", 0, 1)};
    shop->fruits = {Kelu::FruitItem("apple", 0, "fruit_apple", 0, 1),
                    Kelu::FruitItem("orange", 0, "fruit_orange", 0, 2)};
  }

  // A level won with `layers` cut and `stacks` in the box before it; the win state has already
  // moved the profile to `level`.
  UIComplete* Win(int layers, std::vector<FruitStack> stacks, int level = 2) {
    gameplay = StartLevel();
    gameplay->SetLayerCount(layers);
    gameplay->SetScore(321);
    profile->SetLevel(level);
    *profile->Stacks() = std::move(stacks);
    return Open<UIComplete>(SceneID::Complete);
  }

  static const Row& RowOf(const UIComplete& s, int r) { return r == 0 ? s.bot : r == 1 ? s.mid : s.top; }
  static int ShownCells(const Row& row) {
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](const auto& c) { return Shown(c.get()); }));
  }
  static int Number(const eng::Text* t) { return std::atoi(TextOf(t).c_str() + (TextOf(t)[0] == '+' ? 1 : 0)); }
  std::string LevelFruit() const { return gameplay->FruitAsset()->name; }

  Kelu::Gameplay* gameplay = nullptr;
};

TEST_F(CompleteTest, InitShowsLevelScoresStoredRowsAndTheMultiplier) {
  config->RewardMultiplier = 3;
  profile->data->bestScore = 900;
  UIComplete* s = Win(50, {{"apple", 40}, {"orange", 45}}, 8);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TextOf(s->levelText.get()), "LEVEL 7");
  EXPECT_EQ(TextOf(s->scoreText.get()), "321");
  EXPECT_EQ(TextOf(s->bestText.get()), "900");
  EXPECT_EQ(TextOf(s->xText.get()), "GET X3");
  EXPECT_EQ(TextOf(s->priceText.get()), "85");
  EXPECT_EQ(s->EarnedCoin(), 50);

  Kelu::AssetManager* assets = Kelu::AssetManager::Instance();
  const auto& levelSprite = gameplay->FruitAsset()->sprite;
  ASSERT_NE(levelSprite, nullptr);
  const std::string stored[2] = {"apple", "orange"};
  for (int r = 0; r < 3; ++r)
    for (const auto& cell : RowOf(*s, r)) {
      EXPECT_EQ(Shown(cell.get()), r < 2) << "row " << r;
      EXPECT_EQ(cell->sprite(), r < 2 ? assets->GetFruit(stored[r])->sprite : levelSprite) << "row " << r;
    }
  for (const Row* side : {&s->left, &s->right})
    for (const auto& image : *side) EXPECT_EQ(image->sprite(), levelSprite);

  for (const eng::Component* hidden : std::initializer_list<const eng::Component*>{
           s->sellButton.get(), s->nextButton.get(), s->x3Button.get(), s->coinGroup.get(), s->unlockPage.get()})
    EXPECT_FALSE(Shown(hidden)) << hidden->gameObject().name();
  EXPECT_EQ(s->coinGroup->transform().localScale().x, 0.f);
  // The promotion is off: the tile hides and the panel stays where it was authored.
  EXPECT_FALSE(s->miniXPromoView->gameObject().activeSelf());
  EXPECT_EQ(s->completeRT->anchoredPosition().y, 0.f);

  // The back key is not the screen's business.
  rt().input().backKey();
  Frame();
  Frame();
  EXPECT_TRUE(Visible(SceneID::Complete));
}

TEST_F(CompleteTest, ThePanelMovesDownWhenThePromotionTilePlays) {
  promoPlays = true;
  UIComplete* s = Win(30, {});
  EXPECT_EQ(s->completeRT->anchoredPosition().y, UIComplete::PROMO_PANEL_Y);
  EXPECT_EQ(s->completeRT->anchoredPosition().x, 0.f);
}

TEST_F(CompleteTest, TheBackdropDimsThePlayFieldByHalfAndThePlayLabelsGiveWay) {
  gameplay = StartLevel();
  eng::Object* hud = eng::Object::create("Hud");
  hud->addComponent<eng::Canvas>();
  auto label = [hud](const char* name) {
    eng::Object* o = eng::Object::create(name, hud);
    eng::RectNode::of(*o);
    return o->addComponent<eng::Text>();
  };
  gameplay->levelText = label("Level");
  gameplay->scoreText = label("Score");
  gameplay->comboText = label("Combo");
  gameplay->perfectText = &label("Perfect")->gameObject();

  UIComplete* s = Open<UIComplete>(SceneID::Complete);
  ASSERT_NE(s, nullptr);
  RunUntil(opened + 0.6);
  EXPECT_FLOAT_EQ(s->background->alpha(), 0.5f);
  // Behind the screen's own level and score they would read double.
  for (const eng::Text* t : {gameplay->levelText, gameplay->scoreText, gameplay->comboText,
                             gameplay->perfectText->getComponent<eng::Text>()})
    EXPECT_EQ(t->alpha(), 0.f) << t->gameObject().name();
}

// ---- One row fills, the screen moves on ---------------------------------------------------------

struct RowCase {
  const char* name;
  std::vector<FruitStack> before;
  int row;         // the row that fills
  int pairsAfter;  // stored once the row is done
};

class CompleteRowTest : public CompleteTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(CompleteRowTest, TheRowFillsOnTimeIsStoredAndTheLevelIsRebuilt) {
  const RowCase& c = GetParam();
  UIComplete* s = Win(40, c.before);
  ASSERT_NE(s, nullptr);
  const int base = profile->StackCoin();  // after a full unsold box was dropped
  const Row& row = RowOf(*s, c.row);
  const int n = static_cast<int>(row.size());
  EXPECT_EQ(ShownCells(row), 0);
  const eng::Ref<Kelu::Gameplay> first(gameplay);

  // The entrance holds the manager's queue for 0.5 s.
  RunUntil(opened + 0.45);
  EXPECT_NE(manager->CurrentAction(), nullptr);
  RunUntil(opened + 0.55);
  EXPECT_EQ(manager->CurrentAction(), nullptr);

  // Cells appear one by one from 1.5 s while the price counts up by the level's 40 coins.
  int lastShown = 0, lastPrice = base;
  while (Now() < opened + 3.45) {
    Frame();
    const int shown = ShownCells(row), price = Number(s->priceText.get());
    if (Now() < opened + 1.45) {
      EXPECT_EQ(shown, 0) << "at " << Now() - opened;
    }
    EXPECT_GE(shown, lastShown);
    EXPECT_GE(price, lastPrice);
    EXPECT_LE(price, base + 40);
    lastShown = shown;
    lastPrice = price;
    if (Now() >= opened + 3.35) {
      EXPECT_EQ(shown, n);
      EXPECT_EQ(price, base + 40);
    }
  }
  EXPECT_EQ(static_cast<int>(profile->Stacks()->size()), c.pairsAfter - 1);
  EXPECT_EQ(ads.interstitials, 0);

  RunUntil(opened + 3.55);
  ASSERT_EQ(static_cast<int>(profile->Stacks()->size()), c.pairsAfter);
  EXPECT_EQ(profile->Stacks()->back(), (FruitStack{LevelFruit(), 40}));
  EXPECT_FALSE(Shown(s->sellButton.get()));
  EXPECT_EQ(ads.interstitials, 1);  // nothing to unlock: straight on

  // Out behind the loading shield; the next level is a fresh gameplay scene.
  SettleReload();
  EXPECT_EQ(manager->GetLoadedScene(SceneID::Complete), nullptr);
  EXPECT_EQ(gameplayBuilds, 2);
  EXPECT_EQ(shieldUpAtBuild, (std::vector<bool>{false, true}));
  EXPECT_EQ(first, nullptr);
  EXPECT_NE(Kelu::Gameplay::Instance(), nullptr);
  EXPECT_EQ(profile->CoinAmount(), 0);  // no coins for a box that is not full
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompleteRowTest,
    ::testing::Values(RowCase{"EmptyBox", {}, 0, 1}, RowCase{"OneRowStored", {{"apple", 12}}, 1, 2},
                      RowCase{"UnsoldFullBoxIsDropped", {{"apple", 5}, {"apple", 6}, {"orange", 7}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A full box is sold -----------------------------------------------------------------------

struct SaleCase {
  const char* name;
  std::vector<RewardedVideoState> answers;  // one video asked for per answer
  bool declineAfter;
  int multiplier;
  int credited;
};

class CompleteSaleTest : public CompleteTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(CompleteSaleTest, TheThirdRowFillsTheBoxThatSellsForTheRowsSum) {
  const SaleCase& c = GetParam();
  config->RewardMultiplier = c.multiplier;
  UIComplete* s = Win(50, {{"apple", 40}, {"orange", 45}});
  profile->SetCoinAmount(10);

  RunUntil(opened + 3.4);
  EXPECT_EQ(TextOf(s->priceText.get()), "135");
  EXPECT_FALSE(Shown(s->sellButton.get()));
  RunUntil(opened + 3.6);
  EXPECT_TRUE(Shown(s->sellButton.get()));
  EXPECT_FALSE(Shown(s->nextButton.get()));
  EXPECT_FALSE(Shown(s->x3Button.get()));
  EXPECT_EQ(profile->Stacks()->size(), 3u);
  EXPECT_EQ(profile->CoinAmount(), 10);
  EXPECT_EQ(ads.interstitials, 0);

  Tap(*s->sellButton);
  EXPECT_FALSE(Shown(s->sellButton.get()));
  EXPECT_TRUE(Shown(s->x3Button.get()));
  EXPECT_TRUE(Shown(s->nextButton.get()));
  EXPECT_TRUE(Shown(s->coinGroup.get()));
  EXPECT_EQ(TextOf(s->earnCoinText.get()), "+135");

  for (RewardedVideoState answer : c.answers) {
    Tap(*s->x3Button);
    ASSERT_FALSE(ads.places.empty());
    EXPECT_EQ(ads.places.back(), "complete");
    ads.Answer(answer);
    Frame();
    const bool watched = answer == RewardedVideoState::Watched;
    EXPECT_EQ(Shown(s->x3Button.get()), !watched);
    EXPECT_EQ(Shown(s->nextButton.get()), !watched);
  }
  if (c.declineAfter) Tap(*s->nextButton);
  const double choice = Now();
  EXPECT_FALSE(Shown(s->x3Button.get()));
  EXPECT_FALSE(Shown(s->nextButton.get()));

  // The counter runs 0.8 s, then the coins burst out and fly to the counter.
  RunUntil(choice + 1.1);
  EXPECT_EQ(TextOf(s->earnCoinText.get()), "+" + std::to_string(c.credited));
  EXPECT_TRUE(std::any_of(s->coins.begin(), s->coins.end(), [](const auto& coin) { return Shown(coin.get()); }));
  RunUntil(choice + 2.9);
  EXPECT_EQ(profile->CoinAmount(), 10);
  EXPECT_EQ(profile->Stacks()->size(), 3u);
  EXPECT_EQ(ads.interstitials, 0);

  RunUntil(choice + 3.1);
  EXPECT_EQ(profile->CoinAmount(), 10 + c.credited);
  const bool watched = std::count(c.answers.begin(), c.answers.end(), RewardedVideoState::Watched) > 0;
  const Kelu::CoinLedger& ledger = profile->CoinChanges();
  EXPECT_EQ(ledger.Of(watched ? Kelu::CoinSource::RewardMultiplied : Kelu::CoinSource::BoxSold), c.credited);
  EXPECT_EQ(ledger.Total(), profile->CoinAmount());
  EXPECT_TRUE(profile->Stacks()->empty());
  EXPECT_TRUE(std::none_of(s->coins.begin(), s->coins.end(), [](const auto& coin) { return Shown(coin.get()); }));
  EXPECT_EQ(ads.interstitials, 1);
  SettleReload();
  EXPECT_EQ(gameplayBuilds, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, CompleteSaleTest,
    ::testing::Values(
        SaleCase{"Declined", {}, true, 3, 135}, SaleCase{"Watched", {RewardedVideoState::Watched}, false, 3, 405},
        SaleCase{"ClosedEarlyThenDeclined", {RewardedVideoState::Closed}, true, 3, 135},
        SaleCase{"NotReadyThenWatched", {RewardedVideoState::NotReady, RewardedVideoState::Watched}, false, 2, 270},
        SaleCase{"FailedThenDeclined", {RewardedVideoState::Failed}, true, 3, 135}),
    [](const auto& info) { return std::string(info.param.name); });

// A box or multiplier that would pass the largest balance pays up to it and no further.
struct TopSaleCase {
  const char* name;
  std::vector<FruitStack> before;
  int balance;
  int multiplier;
  bool watch;
  const char* price;   // the full box's value as shown
  const char* earned;  // the reward as shown
};

void PrintTo(const TopSaleCase& c, std::ostream* os) { *os << c.name; }

class CompleteTopSaleTest : public CompleteTest, public ::testing::WithParamInterface<TopSaleCase> {};

TEST_P(CompleteTopSaleTest, TheRewardStopsAtTheLargestBalance) {
  const TopSaleCase& c = GetParam();
  config->RewardMultiplier = c.multiplier;
  UIComplete* s = Win(50, c.before);
  profile->SetCoinAmount(c.balance);
  RunUntil(opened + 3.6);
  EXPECT_EQ(TextOf(s->priceText.get()), c.price);
  Tap(*s->sellButton);
  if (c.watch) {
    Tap(*s->x3Button);
    ads.Answer(RewardedVideoState::Watched);
  } else {
    Tap(*s->nextButton);
  }
  const double choice = Now();
  RunUntil(choice + 1.1);
  EXPECT_EQ(TextOf(s->earnCoinText.get()), c.earned);
  RunUntil(choice + 3.1);
  EXPECT_EQ(profile->CoinAmount(), 2147483647);
  EXPECT_TRUE(profile->Stacks()->empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sales, CompleteTopSaleTest,
    ::testing::Values(TopSaleCase{"LargestMultiplier", {{"apple", 40}, {"orange", 45}}, 0, 2147483647, true, "135",
                                  "+2147483647"},
                      TopSaleCase{"BalanceNearTheTop", {{"apple", 40}, {"orange", 45}}, 2147483600, 3, false, "135", "+135"},
                      TopSaleCase{"RowsBeyondTheTop", {{"apple", 2147483000}, {"orange", 2147483000}}, 0, 2, false,
                                  "2147483647", "+2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- The unlock page --------------------------------------------------------------------------

struct UnlockCase {
  const char* name;
  std::vector<Kelu::CharacterSkin> skins;
  std::vector<Kelu::FruitItem> fruits;
  int coins;
  int level;
  std::string owned;  // a fruit the player has before
  const char* title;  // nullptr: nothing is offered
  const char* button;
  const char* price;  // nullptr: the price is hidden
  bool decline;
  // After the choice.
  int coinsAfter;
  bool gotIt;
  bool madeCurrent;
};

const Kelu::CharacterSkin kRing("ring", 0, "slicer_ring", 0, 1);
const Kelu::CharacterSkin kSaw("saw", 250, "slicer_saw", 0, 2);
const Kelu::CharacterSkin kStar("star", 0, "slicer_star", 5, 3);
const Kelu::FruitItem kApple("apple", 0, "fruit_apple", 0, 1);
const Kelu::FruitItem kLemon("lemon", 0, "fruit_lemon", 3, 2);

class UnlockTest : public CompleteTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, TheOfferAndWhatTakingItGives) {
  const UnlockCase& c = GetParam();
  Kelu::ShopData* shop = Kelu::ShopManager::Instance()->data;
  shop->characterSkins = c.skins;
  shop->fruits = c.fruits;
  if (!c.owned.empty()) profile->AddFruit(c.owned);
  UIComplete* s = Win(20, {});
  const eng::Ref<UIComplete> screen(s);
  profile->SetCoinAmount(c.coins);
  profile->SetLevel(c.level);
  const std::string skinBefore = profile->CharacterSkinName();

  RunUntil(opened + 3.6);
  Kelu::UnlockItem* page = s->unlockPage.get();
  if (!c.title) {
    EXPECT_FALSE(Shown(page));
    EXPECT_EQ(ads.interstitials, 1);
    return;
  }
  ASSERT_TRUE(Shown(page));
  EXPECT_FALSE(s->collectPage->activeSelf());
  EXPECT_EQ(TextOf(page->title.get()), c.title);
  EXPECT_EQ(TextOf(page->buttonText.get()), c.button);
  EXPECT_EQ(Shown(page->priceText.get()), c.price != nullptr);
  if (c.price) {
    EXPECT_EQ(TextOf(page->priceText.get()), c.price);
  }
  ASSERT_NE(page->item, nullptr);
  const std::string id = page->item->id;
  const bool skin = dynamic_cast<const Kelu::CharacterSkin*>(page->item) != nullptr;
  if (skin) {
    EXPECT_TRUE(profile->ShownInComplete(id));
  }
  ASSERT_NE(page->itemImage->sprite(), nullptr);
  EXPECT_EQ(
      page->itemImage->rectNode().sizeDelta(),
      glm::vec2(Kelu::UnlockItem::FitSize(page->itemImage->sprite()->width(), page->itemImage->sprite()->height())));
  EXPECT_EQ(ads.interstitials, 0);

  eng::Object* control =
      c.decline ? page->gameObject().findChild("NoThanks") : page->gameObject().findChild("UnlockButton");
  ASSERT_NE(control, nullptr);
  Tap(*control->getComponent<eng::Button>());
  EXPECT_EQ(profile->CoinAmount(), c.coinsAfter);
  EXPECT_EQ(profile->CoinChanges().Of(Kelu::CoinSource::CompleteUnlock), c.coinsAfter - c.coins);
  if (skin) {
    EXPECT_EQ(profile->CharacterSkinOwned(id), c.gotIt);
    EXPECT_EQ(profile->CharacterSkinName(), c.madeCurrent ? id : skinBefore);
  } else {
    EXPECT_EQ(profile->FruitOwned(id), c.gotIt);
    EXPECT_EQ(profile->FruitName(), c.madeCurrent ? id : "");
  }
  EXPECT_EQ(ads.interstitials, 1);
  SettleReload();
  EXPECT_EQ(gameplayBuilds, 2);
  EXPECT_EQ(screen, nullptr);  // the screen is not kept
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Offers, UnlockTest,
    ::testing::Values(
        UnlockCase{"SkinCheaperThanTheBalanceIsBought", {kRing, kSaw}, {kApple}, 300, 3, "", "NEW SLICER", "UNLOCK", "250",
                   false, 50, true, true},
        UnlockCase{"SkinPricedAtTheBalanceIsNotOffered", {kRing, kSaw}, {kApple}, 250, 3, "", nullptr, "", nullptr, false,
                   250, false, false},
        UnlockCase{"DeclinedSkinCostsNothing", {kRing, kSaw}, {kApple}, 300, 3, "", "NEW SLICER", "UNLOCK", "250", true,
                   300, false, false},
        UnlockCase{"FreeSkinBeforeItsLevelIsNotGiven", {kRing, kStar}, {kApple}, 10, 3, "", "NEW SLICER", "UNLOCK", "0",
                   false, 10, false, false},
        UnlockCase{"FreeSkinAtItsLevelIsGivenWithoutPaying", {kRing, kStar}, {kApple}, 10, 5, "", "NEW SLICER", "UNLOCK",
                   "0", false, 10, true, true},
        UnlockCase{"FruitReachedAtThisLevel", {kRing}, {kApple, kLemon}, 0, 3, "", "NEW FRUIT", "USE", nullptr, false, 0,
                   true, true},
        UnlockCase{"OwnedFruitIsLeftAsItIs", {kRing}, {kApple, kLemon}, 0, 3, "lemon", "NEW FRUIT", "USE", nullptr, false,
                   0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(UnlockItemSize, PicturesFitTheSquareKeepingTheirAspectInWholeUnits) {
  struct Case {
    int w, h, fitW, fitH;
  };
  for (const Case& c : {Case{512, 1024, 128, 256}, Case{300, 200, 256, 170}, Case{256, 256, 256, 256},
                        Case{100, 300, 85, 256}, Case{1000, 3, 256, 0}})
    EXPECT_EQ(Kelu::UnlockItem::FitSize(c.w, c.h), glm::ivec2(c.fitW, c.fitH)) << c.w << " x " << c.h;
}

}  // namespace
}  // namespace screentest

namespace screentest {
namespace {

// Painted ahead, the screen's large pictures are the very ones its first opening places.
TEST_F(CompleteTest, PicturesPaintedAheadAreTheOnesTheScreenShows) {
  Kelu::PaintCompletePicturesAhead();
  std::map<std::string, const eng::Sprite*> ahead;
  for (const char* path : {"Generated/crate-back", "Generated/crate-front"}) {
    ahead[path] = rt().resources().asset<eng::Sprite>(path).get();
    EXPECT_NE(ahead[path], nullptr) << path;
  }
  UIComplete* s = Win(50, {});
  ASSERT_NE(s, nullptr);
  std::vector<eng::UiImage*> images;
  s->gameObject().getComponentsInChildren<eng::UiImage>(images, true);
  // The crate's front shows in strips of its picture.
  std::map<std::string, const eng::Sprite*> shown;
  for (const auto& [path, sprite] : ahead)
    for (eng::UiImage* image : images)
      if (image->sprite() && &image->sprite()->texture() == &sprite->texture()) shown[path] = sprite;
  EXPECT_EQ(shown, ahead);
}

// A software rasteriser shades every pixel of every layer: with the box in, the screen's layers
// (the dim over the whole window among them) cover under 1.65 windows.
TEST_F(CompleteTest, TheOpenedBoxCoversUnderFiveThirdsOfTheWindowInPixels) {
  UIComplete* s = Win(50, {{"apple", 40}, {"orange", 45}});
  ASSERT_NE(s, nullptr);
  RunUntil(opened + 1.0);
  ASSERT_TRUE(Shown(s->box.get()));
  const double covered = CoveredPixels(world.engine().ui().drawList()) / (1080.0 * 1920.0);
  EXPECT_LT(covered, 1.65) << covered << " windows";
}

// The dim leaves out the crate back's opaque middle while the box stands fully in, and only then:
// coming in, scaled or faded, the box lets the play field show through around its rim.
TEST_F(CompleteTest, TheDimHasAHoleUnderTheCrateOnlyWhileTheBoxStandsFullyIn) {
  UIComplete* s = Win(50, {});
  ASSERT_NE(s, nullptr);
  Frame();
  EXPECT_FALSE(s->background->hasHole()) << "the box is coming in";
  RunUntil(opened + 1.0);
  ASSERT_TRUE(s->background->hasHole());
  const eng::UiRect hole = s->background->hole();
  const glm::vec2 box = s->box->transform().position() - s->background->transform().position();
  EXPECT_NEAR(hole.center().x, box.x, 0.5f);
  EXPECT_NEAR(hole.center().y, box.y, 0.5f);
  const float side = s->box->gameObject().getComponent<eng::RectNode>()->sizeDelta().x;
  EXPECT_NEAR(hole.size.x, 0.88f * side, 0.5f);
  EXPECT_NEAR(hole.size.y, 0.88f * side, 0.5f);

  s->box->setAlpha(0.9f);
  Frame();
  EXPECT_FALSE(s->background->hasHole()) << "faded";
  s->box->setAlpha(1.f);
  Frame();
  EXPECT_TRUE(s->background->hasHole());
  s->Sell();  // the box shrinks away
  Frame();
  EXPECT_FALSE(s->background->hasHole()) << "shrinking";
}

// On a 720-wide window the crate is painted at the 440 pixels it covers there, not at the 512
// texels a 1080-wide phone gets.
TEST_F(CompleteTest, TheCrateIsPaintedAtTheSizeItShows) {
  world.engine().setScreenSize(720, 1280);
  Kelu::PaintCompletePicturesAhead();
  for (const auto& [path, texels] :
       std::map<std::string, int>{{"Generated/crate-back", 440}, {"Generated/crate-front", 440}}) {
    const auto sprite = rt().resources().asset<eng::Sprite>(path);
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_EQ(sprite->width(), texels) << path;
    EXPECT_EQ(sprite->height(), texels) << path;
  }
}

// Every catalogue picture the screen shows, from its opening to the unlock page, was asked for
// (and so started painting beside the game) at least a second before it first showed: the frame
// that shows it never waits for a painting.
struct AheadCase {
  const char* name;
  std::vector<FruitStack> rows;  // in the box before the level, from an earlier run
  int coins;
  int level;            // the level played; the win moves it on
  const char* offered;  // the unlock page's picture
};

void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

class PicturesAheadTest : public CompleteTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(PicturesAheadTest, EveryCataloguePictureWasAskedForBeforeItShows) {
  const AheadCase& c = GetParam();
  Kelu::ShopData* shop = Kelu::ShopManager::Instance()->data;
  shop->characterSkins = {kRing, kSaw};
  shop->fruits = {kApple, kLemon, Kelu::FruitItem("kiwi", 0, "fruit_kiwi", 0, 3),
                  Kelu::FruitItem("grape", 0, "fruit_grape", 0, 4)};
  profile->SetCoinAmount(c.coins);
  *profile->Stacks() = c.rows;
  profile->SetLevel(c.level);
  gameplay = StartLevel();
  Kelu::PaintCompletePicturesAhead();  // as at the level's first play frame

  std::vector<std::string> paths;
  for (const auto& skin : shop->characterSkins) paths.push_back("Sprites/" + skin.image);
  for (const auto& fruit : shop->fruits)
    for (const char* kind : {"Sprites/fruit_", "Sprites/basket_"}) paths.push_back(kind + fruit.id);
  eng::Resources& resources = rt().resources();
  std::map<std::string, double> askedAt, shownAt;
  auto look = [&] {
    for (const std::string& path : paths)
      if (!askedAt.count(path) && resources.assetIfMade<eng::Sprite>(path)) askedAt[path] = Now();
    std::vector<eng::UiImage*> images;
    if (const auto* screen = manager->GetLoadedScene(SceneID::Complete))
      screen->gameObject().getComponentsInChildren<eng::UiImage>(images, true);
    for (const eng::UiImage* image : images)
      for (const std::string& path : paths)
        if (Shown(image) && image->sprite() && image->sprite() == resources.assetIfMade<eng::Sprite>(path) &&
            !shownAt.count(path))
          shownAt[path] = Now();
  };
  look();
  RunFor(2.0);  // the level is played

  gameplay->SetLayerCount(20);
  profile->SetLevel(c.level + 1);
  UIComplete* s = Open<UIComplete>(SceneID::Complete);
  ASSERT_NE(s, nullptr);
  const eng::Ref<UIComplete> screen(s);
  for (int i = 0; i < 12 * 60 && screen && !Shown(s->unlockPage.get()); ++i) {
    if (Shown(s->sellButton.get())) {
      Tap(*s->sellButton);
      Tap(*s->nextButton);  // no video: the sale's coins only
    }
    Frame();
    look();
  }
  ASSERT_TRUE(screen && Shown(s->unlockPage.get())) << "the unlock page never opened";
  Frame();
  look();

  EXPECT_TRUE(shownAt.count(std::string("Sprites/") + c.offered)) << "the page shows " << c.offered;
  for (const auto& [path, when] : shownAt) {
    ASSERT_TRUE(askedAt.count(path)) << path;
    EXPECT_LE(askedAt[path], when - 1.0) << path << " was asked for at " << askedAt[path] << " s, shown at " << when;
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, PicturesAheadTest,
                         ::testing::Values(
                             // The rows' fruit are on the screen's first frame; the skin the coins buy is offered.
                             AheadCase{"RowsOfAnEarlierRunAndASkin", {{"kiwi", 30}}, 300, 2, "slicer_saw"},
                             // The win reaches the level that unlocks the lemon.
                             AheadCase{"TheFruitOfTheNextLevel", {}, 0, 2, "fruit_lemon"},
                             // Only the coins of the sold box buy the skin.
                             AheadCase{"ASkinTheSoldBoxPaysFor", {{"kiwi", 40}, {"grape", 45}}, 200, 5, "slicer_saw"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
