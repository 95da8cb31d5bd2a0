// The rating popup: each star logs its event, only a rating above 3 opens the store page, the
// thank-you replaces the stars and the popup closes a second later; reopening asks again; the
// back key and "Not now" close it without a rating.
#include "core/build_settings.h"
#include "platform/ui/button.h"
#include "screens/rate/rate_scene_builder.h"
#include "screens/rate/ui_rate.h"
#include "support/popup_fixture.h"

namespace popuptest {
namespace {

using Kelu::UIRate;

class RateTest : public PopupTest {
 public:
  RateTest() : PopupTest("Rate", Kelu::BuildRateScene) {}

  UIRate* OpenRate() {
    Open(SceneID::Rate);
    return dynamic_cast<UIRate*>(manager->GetLoadedScene(SceneID::Rate));
  }
  // Asking: the three rating controls shown and the thank-you hidden; thanked: the reverse.
  static void ExpectAsking(const UIRate& s, bool asking) {
    EXPECT_EQ(s.thankButton->gameObject().activeSelf(), !asking);
    for (const auto& b : s.buttons) EXPECT_EQ(b->activeSelf(), asking) << b->name();
  }
};

struct RatingCase {
  int stars;
  bool opensStore;
};

class RatingTest : public RateTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, TheStarLogsItsEventThanksAndClosesOneSecondLater) {
  const RatingCase& c = GetParam();
  UIRate* s = OpenRate();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(Shown(SceneID::Rate));
  ExpectAsking(*s, true);

  Tap(*s, "Star" + std::to_string(c.stars));
  EXPECT_EQ(Events(), std::vector<std::string>{"rate_select_" + std::to_string(c.stars)});
  if (c.opensStore)
    EXPECT_EQ(device->urls, std::vector<std::string>{std::string(Kelu::BuildSettings::STORE_HOST) +
                                                     "/store/apps/details?id=com.kelu.zandor"});
  else
    EXPECT_TRUE(device->urls.empty());
  ExpectAsking(*s, false);

  Run(0.85f);  // the tap's frame came 0.05 s after the press
  EXPECT_TRUE(Shown(SceneID::Rate));
  Run(0.15f);
  Settle();
  EXPECT_FALSE(Shown(SceneID::Rate));
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_EQ(device->urls.size(), c.opensStore ? 1u : 0u);
  EXPECT_EQ(device->quits, 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, RatingTest,
                         ::testing::Values(RatingCase{1, false}, RatingCase{3, false}, RatingCase{4, true},
                                           RatingCase{5, true}),
                         [](const auto& info) { return std::to_string(info.param.stars); });

TEST_F(RateTest, ReopeningAfterARatingAsksAgain) {
  UIRate* s = OpenRate();
  s->Rate(2);
  Run(1.f);
  Settle();
  ASSERT_FALSE(Shown(SceneID::Rate));
  ASSERT_EQ(OpenRate(), s);  // parked, not rebuilt
  ExpectAsking(*s, true);
}

TEST_F(RateTest, ClosingBeforeTheSecondIsUpStopsTheLateClose) {
  UIRate* s = OpenRate();
  s->Rate(5);
  BackKey();
  Settle();
  ASSERT_FALSE(Shown(SceneID::Rate));
  // Opened again at once: the wait of the first opening must not close this one.
  OpenRate();
  Run(2.f);
  EXPECT_TRUE(Shown(SceneID::Rate));
  ExpectAsking(*s, true);
}

TEST_F(RateTest, BackKeyAndNotNowCloseWithoutARating) {
  for (bool backKey : {true, false}) {
    UIRate* s = OpenRate();
    if (backKey)
      BackKey();
    else
      Tap(*s, "NotNow");
    Settle();
    EXPECT_FALSE(Shown(SceneID::Rate)) << (backKey ? "back key" : "not now");
  }
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(device->urls.empty());
  EXPECT_EQ(device->quits, 0);
}

TEST_F(RateTest, FliesInFromBelowAndSinksOnTheBackKey) { ExpectFliesInAndOut(SceneID::Rate); }

}  // namespace
}  // namespace popuptest
