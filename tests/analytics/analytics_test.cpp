#include "services/analytics.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/preference.h"
#include "services_fixture.h"

namespace {

using Kelu::Analytics;
using Kelu::GameManager;
using Sent = RecordingSocial::Sent;
using Params = eng::AppEventParameters;

class AnalyticsTest : public ServicesTest {
 protected:
  void Describe(eng::ServicesDef& services) override {
    services.analytics = primary;
    services.social = social;
  }
  std::shared_ptr<RecordingAnalytics> primary = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>();
};

TEST_F(AnalyticsTest, QueuesForEachServiceUntilItIsReadyThenSendsTheBacklogInOrder) {
  Analytics* analytics = Analytics::Instance();
  analytics->LogEvent("A");
  analytics->LogEvent("B", "place", "revive");
  // Frames pass with neither service ready, which shows that the per-frame flush leaves both
  // queues alone rather than dropping events.
  frames(2);
  ASSERT_EQ(analytics->primaryEvents.size(), 2u);
  ASSERT_EQ(analytics->secondaryEvents.size(), 2u);
  EXPECT_TRUE(primary->calls.empty());
  EXPECT_TRUE(social->sent.empty());

  GameManager::AnalyticsReady = true;
  frames(1);
  EXPECT_EQ(primary->calls, (std::vector<std::string>{"event A", "event B place=revive"}));
  EXPECT_TRUE(analytics->primaryEvents.empty());
  EXPECT_EQ(analytics->secondaryEvents.size(), 2u);
  EXPECT_TRUE(social->sent.empty());

  social->initialized = true;
  frames(1);
  // Queued app events always carry the value 1.
  EXPECT_EQ(social->sent, (std::vector<Sent>{{"A", 1.f, std::nullopt}, {"B", 1.f, Params{{"place", "revive"}}}}));
  EXPECT_TRUE(analytics->secondaryEvents.empty());
  // Further frames must add nothing: a sent event has left its queue and cannot go out twice.
  frames(2);
  EXPECT_EQ(primary->calls.size(), 2u);
  EXPECT_EQ(social->sent.size(), 2u);
}

TEST_F(AnalyticsTest, SendsAtOnceWhenBothServicesAreReady) {
  GameManager::AnalyticsReady = true;
  social->initialized = true;
  Analytics* analytics = Analytics::Instance();
  analytics->LogEvent("button_click_rate");
  analytics->LogEvent("mini_cross_show", "id", "7");
  EXPECT_EQ(primary->calls, (std::vector<std::string>{"event button_click_rate", "event mini_cross_show id=7"}));
  // Direct: no value without parameters, 1 with them.
  EXPECT_EQ(social->sent, (std::vector<Sent>{{"button_click_rate", std::nullopt, std::nullopt},
                                             {"mini_cross_show", 1.f, Params{{"id", "7"}}}}));
  EXPECT_TRUE(analytics->primaryEvents.empty());
  EXPECT_TRUE(analytics->secondaryEvents.empty());
}

TEST_F(AnalyticsTest, AnEventAfterReadinessGoesAheadOfTheBacklogUntilTheNextStep) {
  Analytics* analytics = Analytics::Instance();
  frames(1);
  analytics->LogEvent("old");
  // Readiness is only looked at on the next call or frame. "old" therefore still waits in the
  // queue when "new" is logged and sent directly.
  GameManager::AnalyticsReady = true;
  analytics->LogEvent("new");
  frames(1);
  EXPECT_EQ(primary->calls, (std::vector<std::string>{"event new", "event old"}));
}

TEST_F(AnalyticsTest, AThrowingPrimaryServiceCostsOneErrorLinePerEventAndNeverBlocksTheSocialNetwork) {
  primary->throwOnSend = true;
  Analytics* analytics = Analytics::Instance();
  analytics->LogEvent("queued_1");
  analytics->LogEvent("queued_2", "place", "complete");
  GameManager::AnalyticsReady = true;
  social->initialized = true;
  frames(1);  // the backlog: both fail, the loop goes on
  EXPECT_EQ(logCount(std::string("error: ") + Analytics::ERROR_PREFIX), 2);
  EXPECT_TRUE(analytics->primaryEvents.empty());

  analytics->LogEvent("direct");
  EXPECT_EQ(logLines.back(), std::string("error: ") + Analytics::ERROR_PREFIX + "send refused: direct");
  EXPECT_EQ(logCount(std::string("error: ") + Analytics::ERROR_PREFIX), 3);
  EXPECT_TRUE(analytics->primaryEvents.empty());  // dropped, not queued again
  // Two events from the backlog and one direct: the social network gets all three although the
  // primary service threw on each of them.
  EXPECT_EQ(social->sent.size(), 3u);
  EXPECT_TRUE(primary->calls.empty());
}

TEST_F(AnalyticsTest, AServiceThatNeverBecomesReadyKeepsItsWholeQueue) {
  GameManager::AnalyticsReady = true;
  Analytics* analytics = Analytics::Instance();
  // The primary service is ready, so it takes all 50 in these calls. The social queue must hold
  // the same 50 after ten frames, oldest first and with no upper limit reached.
  for (int i = 0; i < 50; ++i) analytics->LogEvent("level_" + std::to_string(i) + "_start");
  frames(10);
  EXPECT_EQ(primary->calls.size(), 50u);
  ASSERT_EQ(analytics->secondaryEvents.size(), 50u);
  EXPECT_EQ(analytics->secondaryEvents.front().name, "level_0_start");
  EXPECT_EQ(analytics->secondaryEvents.back().name, "level_49_start");
}

// The preferences sit below the analytics service and report the player's switches through the
// logger it hands them.
TEST_F(AnalyticsTest, ThePlayersSwitchesAreReportedAsTheyChange) {
  GameManager::AnalyticsReady = true;
  Analytics::Instance();
  Kelu::Preference* preference = Kelu::Preference::Instance();
  struct Switch {
    void (Kelu::Preference::*set)(bool);
    bool on;
    const char* event;  // null: not reported
  };
  // Each off row comes before its on row, so the on call is a real change. The music row expects
  // silence, because that switch is not reported.
  for (const Switch& s : {Switch{&Kelu::Preference::SetSfxOn, false, "settings_sound_off"},
                          Switch{&Kelu::Preference::SetSfxOn, true, "settings_sound_on"},
                          Switch{&Kelu::Preference::SetVibrationOn, false, "settings_vibrate_off"},
                          Switch{&Kelu::Preference::SetVibrationOn, true, "settings_vibrate_on"},
                          Switch{&Kelu::Preference::SetMusicOn, false, nullptr}}) {
    // Cleared per row, so a row sees only the event of its own call.
    primary->calls.clear();
    (preference->*s.set)(s.on);
    if (s.event)
      EXPECT_EQ(primary->calls, std::vector<std::string>{std::string("event ") + s.event});
    else
      EXPECT_TRUE(primary->calls.empty());
  }
}

}  // namespace
