// The coin HUD: requested once by the static calls, its panel sliding after the latest wish, and
// its number following the balance through the event bus only.
#include "home/home_fixture.h"
#include "platform/ui/canvas.h"

namespace hometest {
namespace {

class CoinHudTest : public HomeTest {
 public:
  // The HUD alone, opened through the static wish as the level-complete screen does.
  void StartHud() {
    StartServices();
    UIGlobal::ShowCoinInfo();
    settle();
    hud = UIGlobal::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(runUntil([&] { return !hud->AnimatingCoinInfo(); }));
  }
  glm::vec2 panel() const { return hud->coinTransform->anchoredPosition(); }
  std::string number() const { return hud->coinText->text(); }
  std::string shadow() const { return hud->coinTextShadow->text(); }

  // Slides started over the next two seconds (room for six), counting one running now.
  int slidesOverTwoSeconds(bool slidingNow) {
    int slides = slidingNow ? 1 : 0;
    bool was = hud->AnimatingCoinInfo();
    for (int i = 0; i < 40; ++i) {
      frame();
      const bool now = hud->AnimatingCoinInfo();
      if (now && !was) ++slides;
      was = now;
    }
    EXPECT_FALSE(was) << "still sliding";
    return slides;
  }
};

TEST_F(CoinHudTest, TheStaticCallsRequestTheHudOnceAndItAppliesTheLastWishWhenCreated) {
  StartServices();
  UIGlobal::ShowCointAmount(5);  // nothing to write into yet
  EXPECT_FALSE(UIGlobal::Initialized());
  UIGlobal::HideCoinInfo();
  UIGlobal::ShowCoinInfo();
  UIGlobal::Hide();
  EXPECT_TRUE(UIGlobal::Initialized());
  EXPECT_EQ(manager->QueuedCount(), 1u);
  EXPECT_EQ(UIGlobal::Instance(), nullptr);

  settle();
  hud = UIGlobal::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud, screen<UIGlobal>(SceneID::GlobalUI));
  EXPECT_EQ(UIGlobal::CoinRT(), hud->coinImage.get());
  // Hidden from the start: the panel stays where creation put it.
  run(10);
  EXPECT_FALSE(hud->CoinInfoVisible());
  EXPECT_EQ(panel(), UIGlobal::COIN_CREATED_POSITION);
  UIGlobal::Show();
  EXPECT_EQ(slidesOverTwoSeconds(false), 1);
  EXPECT_EQ(panel(), UIGlobal::COIN_SHOWN_POSITION);
}

TEST_F(CoinHudTest, ItsEntranceWaitsThreeTenthsOfASecondAndTheFirstFrameSlidesThePanelIn) {
  StartServices();
  UIGlobal::CheckInit();
  ASSERT_TRUE(runUntil([] { return UIGlobal::Instance() != nullptr; }));
  hud = UIGlobal::Instance();
  // Created at its start place, the panel is on its way in from the first frame.
  EXPECT_LE(panel().y, UIGlobal::COIN_CREATED_POSITION.y);
  EXPECT_GT(panel().y, UIGlobal::COIN_SHOWN_POSITION.y);
  EXPECT_TRUE(hud->CoinInfoVisible());  // the first frame already started the slide in
  EXPECT_TRUE(hud->AnimatingCoinInfo());
  int frames = 0;
  while (manager->CurrentAction() && frames < 40) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, UIGlobal::ANIMATION_WAIT, 1.5f * kStep);
  EXPECT_TRUE(runUntil([&] { return !hud->AnimatingCoinInfo(); }));
  EXPECT_EQ(panel(), UIGlobal::COIN_SHOWN_POSITION);
}

struct WishCase {
  const char* name;
  bool startShown;                // where the panel rests first
  bool firstWish;                 // the wish that may start a slide
  std::vector<bool> duringSlide;  // wishes made while that slide runs
  int slides;
  bool endShown;
};

class CoinPanelWishes : public CoinHudTest, public ::testing::WithParamInterface<WishCase> {};

TEST_P(CoinPanelWishes, OnlyTheLatestWishCountsOnceASlideEnds) {
  const WishCase& c = GetParam();
  StartHud();
  if (!c.startShown) {
    UIGlobal::HideCoinInfo();
    slidesOverTwoSeconds(false);
  }
  c.firstWish ? UIGlobal::ShowCoinInfo() : UIGlobal::HideCoinInfo();
  frame();
  const bool sliding = hud->AnimatingCoinInfo();
  for (bool wish : c.duringSlide) wish ? UIGlobal::ShowCoinInfo() : UIGlobal::HideCoinInfo();
  EXPECT_EQ(slidesOverTwoSeconds(sliding), c.slides);
  EXPECT_EQ(hud->CoinInfoVisible(), c.endShown);
  EXPECT_EQ(panel(), c.endShown ? UIGlobal::COIN_SHOWN_POSITION : UIGlobal::COIN_HIDDEN_POSITION);
}

INSTANTIATE_TEST_SUITE_P(
    CoinHud, CoinPanelWishes,
    ::testing::Values(WishCase{"HideThenShowDuringTheSlideOut", true, false, {true}, 2, true},
                      WishCase{"ShowThenHideDuringTheSlideIn", false, true, {false}, 2, false},
                      WishCase{"HideShowHideDuringTheSlideOut", true, false, {true, false}, 1, false},
                      WishCase{"HideThenShowDuringTheSlideIn", false, true, {false, true}, 1, true},
                      WishCase{"TheWishAlreadyMet", true, true, {}, 0, true}),
    [](const ::testing::TestParamInfo<WishCase>& info) { return std::string(info.param.name); });

TEST_F(CoinHudTest, TheNumberChangesOnlyThroughTheBusAFrameAfterTheBalance) {
  StartHud();
  EXPECT_EQ(number(), "0");
  profile->SetCoinAmount(1234);
  EXPECT_EQ(number(), "0");  // announced, not yet delivered
  frame();
  EXPECT_EQ(number(), "1234");
  EXPECT_EQ(shadow(), "1234");

  // A balance changed behind the bus's back stays unseen until something is announced.
  profile->data->nCoins = 77;
  run(5);
  EXPECT_EQ(number(), "1234");
  Kelu::EventManager::Instance()->Annouce(Kelu::EventType::ProfileReloaded, nullptr);
  frame();
  EXPECT_EQ(number(), "77");
  EXPECT_EQ(shadow(), "77");

  UIGlobal::ShowCointAmount(9);
  EXPECT_EQ(number(), "9");
  EXPECT_EQ(shadow(), "9");
}

TEST_F(CoinHudTest, AChangeWhileInactiveIsShownAtOnceWhenTheHudIsActiveAgain) {
  StartHud();
  profile->SetCoinAmount(10);
  frame();
  ASSERT_EQ(number(), "10");
  hud->gameObject().setActive(false);
  profile->SetCoinAmount(50);
  run(3);  // delivered to nobody
  EXPECT_EQ(PendingEvents(), 0u);
  EXPECT_EQ(number(), "10");
  hud->gameObject().setActive(true);
  EXPECT_EQ(number(), "50");
  EXPECT_EQ(shadow(), "50");
  // Subscribed again, and only once.
  profile->SetCoinAmount(60);
  frame();
  EXPECT_EQ(number(), "60");
}

TEST_F(CoinHudTest, TheHudTakesNoTouchAndStaysOverAScreenReopenedAfterIt) {
  StartGame();
  for (const char* node : {"Pill", "Coin", "Coins"}) {
    const eng::Graphic* hit = engine.ui().raycast(centreOf(hud, node));
    EXPECT_TRUE(!hit || !hit->gameObject().isChildOf(&hud->gameObject())) << node;
  }
  manager->CloseScene(SceneID::Home);
  manager->OpenScene(SceneID::Home);
  settle();
  ASSERT_TRUE(visible(SceneID::Home));
  auto order = [](const Kelu::SceneBase* s) { return s->gameObject().getComponent<eng::Canvas>()->sortOrder(); };
  EXPECT_LT(order(home), order(hud));
}

}  // namespace
}  // namespace hometest
