// The no-ads purchase on the desktop purchasing service and its store sheet, on the virtual
// clock: VIP from a purchase and from the receipt kept for the next start, one purchase per press
// sequence, and a cancelled or failed purchase that leaves everything as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/event_manager.h"
#include "data/profile.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_purchase_sheet.h"
#include "platform/services/desktop_purchasing.h"
#include "platform/ui/text.h"
#include "services/iap.h"
#include "support/log_capture.h"
#include "support/test_world.h"

namespace {

using Answer = eng::DesktopPurchasing::Answer;
using Kelu::IAP;
using Kelu::Profile;

class IapTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.1f;

  void SetUp() override {
    world.services().purchasing = store;
    Boot(false);
  }
  void TearDown() override { world.end(); }

  // A start of the game: the profile and the purchase manager, which starts the service.
  void Boot(bool restart) {
    if (restart)
      world.restart();
    else
      world.boot();
    ASSERT_NE(Profile::Instance(), nullptr);
    Kelu::EventManager::Instance()->Subscribe(Kelu::EventType::VipChanged,
                                              Kelu::EventHandler::Bind(this, &IapTest::OnVip));
    vipAnnounced = 0;
    IAP::Instance()->Init();
  }
  void OnVip(void*) { ++vipAnnounced; }

  void Run(double seconds) { world.frames(static_cast<int>(seconds / kStep + 0.5), kStep); }
  IAP& Iap() { return *IAP::Instance(); }
  bool Vip() { return Profile::Instance()->VIP(); }
  std::filesystem::path Receipts() const { return world.dataDir() / eng::kReceiptsFileName; }

  std::shared_ptr<eng::DesktopPurchasing> store = std::make_shared<eng::DesktopPurchasing>();
  TestWorld world{"zandor-iap"};
  int vipAnnounced = 0;
};

TEST_F(IapTest, TheServiceOffersTheNoAdsProductOnceItHasInitialised) {
  EXPECT_FALSE(Iap().Initialized());
  Iap().PurchaseVip();  // not ready yet: nothing
  Run(1.0);
  EXPECT_EQ(store->purchasesStarted(), 0);
  ASSERT_TRUE(Iap().Initialized());
  ASSERT_EQ(Iap().availableItems.size(), 1u);
  EXPECT_EQ(Iap().availableItems[0].id, "com.kelu.zandor.noads");
  EXPECT_TRUE(Iap().availableItems[0].available);
  EXPECT_FALSE(Vip());
}

TEST_F(IapTest, TwoQuickPressesStartOnePurchase) {
  Run(1.0);
  Iap().PurchaseVip();
  Iap().PurchaseVip();
  Run(0.2);
  Iap().PurchaseVip();  // the sheet is up
  EXPECT_EQ(store->purchasesStarted(), 1);
  EXPECT_TRUE(Iap().Purchasing());
}

// The player's answer on the sheet, and what the game is left with.
struct AnswerCase {
  const char* name;
  Answer answer;
  bool backKey;  // answered with the back key rather than on the sheet
  bool vip;
};

class IapAnswerTest : public IapTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(IapAnswerTest, TheSheetsAnswerDecidesVipAndWhetherThePlayerMayTryAgain) {
  const AnswerCase& c = GetParam();
  Run(1.0);
  Iap().PurchaseVip();
  Run(0.2);
  eng::DesktopPurchaseSheet* sheet = eng::DesktopPurchaseSheet::currentOrNull();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isShowing());
  EXPECT_EQ(sheet->titleLabel()->text(), "Remove Ads");
  ASSERT_TRUE(c.backKey ? store->takeBackKey() : store->answer(c.answer));
  Run(0.2);
  EXPECT_FALSE(sheet->isShowing());
  EXPECT_FALSE(sheet->root()->activeSelf());
  EXPECT_EQ(Vip(), c.vip);
  EXPECT_EQ(vipAnnounced, c.vip ? 1 : 0);
  EXPECT_EQ(std::filesystem::exists(Receipts()), c.vip);
  // A bought product is never offered again in the run; after a cancel or a failure it is.
  EXPECT_EQ(Iap().Purchasing(), c.vip);
  Iap().PurchaseVip();
  EXPECT_EQ(store->purchasesStarted(), c.vip ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, IapAnswerTest,
                         ::testing::Values(AnswerCase{"Buy", Answer::Buy, false, true},
                                           AnswerCase{"Cancel", Answer::Cancel, false, false},
                                           AnswerCase{"BackKey", Answer::Buy, true, false},
                                           AnswerCase{"Fail", Answer::Fail, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IapTest, ABuyerIsVipAgainAtTheNextStartWithoutBuyingAgain) {
  Run(1.0);
  Iap().PurchaseVip();
  Run(0.2);
  ASSERT_TRUE(store->answer(Answer::Buy));
  Run(0.2);
  ASSERT_TRUE(Vip());

  Boot(true);
  EXPECT_FALSE(Vip());  // until the service has initialised
  Run(1.0);
  EXPECT_TRUE(Vip());
  EXPECT_EQ(vipAnnounced, 1);
  EXPECT_EQ(store->purchasesStarted(), 1);
  EXPECT_EQ(store->pending(), nullptr);
}

TEST_F(IapTest, ADamagedReceiptsFileLeavesThePlayerWithoutVip) {
  world.end();
  std::ofstream(Receipts()) << R"({"receipts": [{"productId": )";
  Boot(true);
  Run(1.0);
  EXPECT_TRUE(Iap().Initialized());
  EXPECT_FALSE(Vip());
}

TEST_F(IapTest, AFailedInitialisationLogsOnceAndLeavesPurchasesOff) {
  world.end();
  store->behaviour().notReady = true;
  LogCapture log;
  Boot(true);
  Run(1.0);
  EXPECT_EQ(log.count("error: IAP error: PurchasingUnavailable"), 1);
  EXPECT_FALSE(Iap().Initialized());
  Iap().PurchaseVip();
  EXPECT_EQ(store->purchasesStarted(), 0);
}

TEST_F(IapTest, AScriptedAnswerClosesTheSheetByItself) {
  store->behaviour().answer = Answer::Buy;
  Run(1.0);
  Iap().PurchaseVip();
  Run(0.2);
  EXPECT_NE(store->pending(), nullptr);
  Run(1.0);
  EXPECT_EQ(store->pending(), nullptr);
  EXPECT_TRUE(Vip());
}

}  // namespace
