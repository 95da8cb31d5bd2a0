#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_social.h"
#include "platform/services/service_clock.h"
#include "services/analytics.h"
#include "services_fixture.h"

namespace {

using eng::DependencyStatus;
using eng::DesktopAnalytics;
using eng::DesktopSocial;
using nlohmann::json;

using DesktopServicesTest = ServicesTest;

TEST_F(DesktopServicesTest, DependencyCheckAnswersAfterItsDelayOnTheEngineClock) {
  const DependencyStatus statuses[] = {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                       DependencyStatus::UnavailableUpdateRequired};
  for (DependencyStatus status : statuses) {
    SCOPED_TRACE(eng::dependencyStatusName(status));
    DesktopAnalytics analytics({0.5, status, false});
    std::optional<DependencyStatus> answer;
    const double asked = rt().time().unscaledTime();
    analytics.checkDependencies([&](DependencyStatus s) { answer = s; });
    EXPECT_FALSE(answer);  // never inside the call
    // 120 frames are 2 s, well beyond the 0.5 s delay, so a missing answer fails here instead of
    // looping on.
    ASSERT_TRUE(framesUntil([&] { return answer.has_value(); }, 120));
    EXPECT_EQ(*answer, status);
    // The answer can only arrive on a frame, so it may be up to one frame later than the delay
    // asks.
    EXPECT_NEAR(rt().time().unscaledTime() - asked, 0.5, kFrame + 1e-6);
  }
}

TEST_F(DesktopServicesTest, SocialNetworkInitialisesAfterItsDelayOrNeverWhenToldToFail) {
  DesktopSocial ok({0.4, false});
  DesktopSocial failing({0.4, true});
  ok.init();
  failing.init();
  EXPECT_FALSE(ok.isInitialized());
  frames(20);  // 0.33 s
  EXPECT_FALSE(ok.isInitialized());
  // 26 frames make 0.43 s, just past the 0.4 s delay that 20 frames had not reached.
  frames(6);
  EXPECT_TRUE(ok.isInitialized());
  EXPECT_FALSE(failing.isInitialized());
  EXPECT_EQ(logCount("warning: Social network: initialisation failed"), 1);
  // Another second shows that a failed start is not tried again.
  frames(60);
  EXPECT_FALSE(failing.isInitialized());
}

TEST_F(DesktopServicesTest, EventsAndSettingsAreWrittenAsJsonLines) {
  auto primary = std::make_shared<DesktopAnalytics>();
  auto social = std::make_shared<DesktopSocial>();
  frames(30);  // t = 0.5
  primary->setCollectionEnabled(true);
  primary->setUserProperty("level_design", "default");
  primary->setUserId("desktop-0001");
  primary->logEvent("level_1_start");
  const eng::AnalyticsParameter place[] = {{"place", "revive"}};
  primary->logEvent("ad_rw_shown", place);
  // No value and no parameters: the expected line has neither key, instead of null or empty ones.
  social->logAppEvent("level_1_start", std::nullopt, nullptr);
  const eng::AppEventParameters params{{"place", "revive"}};
  social->logAppEvent("ad_rw_shown", 1.f, &params);

  const std::vector<json> lines = analyticsLines();
  // No frame runs between the writes, so the virtual time stands still and every line must carry
  // exactly this `t`. That is why the lines can be compared whole.
  const double t = rt().time().realtimeSinceStartup();
  const std::vector<json> expected = {
      {{"service", "primary"}, {"collection_enabled", true}, {"t", t}},
      {{"service", "primary"}, {"user_property", {{"level_design", "default"}}}, {"t", t}},
      {{"service", "primary"}, {"user_id", "desktop-0001"}, {"t", t}},
      {{"service", "primary"}, {"name", "level_1_start"}, {"t", t}},
      {{"service", "primary"}, {"name", "ad_rw_shown"}, {"params", {{"place", "revive"}}}, {"t", t}},
      {{"service", "social"}, {"name", "level_1_start"}, {"t", t}},
      {{"service", "social"}, {"name", "ad_rw_shown"}, {"params", {{"place", "revive"}}}, {"value", 1.0}, {"t", t}},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_NEAR(t, 0.5, 1e-4);
  EXPECT_EQ(primary->userId(), "desktop-0001");
  EXPECT_EQ(primary->userProperties().at("level_design"), "default");
}

TEST_F(DesktopServicesTest, AnalyticsThroughTheDesktopServicesLandsInTheLogOnceEachServiceIsReady) {
  // The engine's own desktop services, the social network slower to start than by default.
  auto* social = dynamic_cast<DesktopSocial*>(&rt().services().social());
  ASSERT_NE(social, nullptr);
  // Set before init() so that it applies to this start. With half a second the social network is
  // clearly later than the primary service, which fixes the order of the lines.
  social->behaviour().initDelay = 0.5;
  social->init();
  Kelu::Analytics* analytics = Kelu::Analytics::Instance();
  analytics->LogEvent("early", "place", "revive");
  frames(6);  // 0.1 s
  Kelu::GameManager::AnalyticsReady = true;
  frames(1);
  ASSERT_TRUE(framesUntil([&] { return social->isInitialized(); }, 60));
  // One more frame lets the queue drain even if the social network became ready after Analytics
  // had taken its step in that frame. Without an empty queue "late" could overtake "early".
  frames(1);
  analytics->LogEvent("late");

  std::vector<std::pair<std::string, std::string>> seen;  // (service, name)
  for (const json& line : analyticsLines()) seen.emplace_back(line["service"], line["name"]);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {"primary", "early"}, {"social", "early"}, {"primary", "late"}, {"social", "late"}}));
  const std::vector<json> lines = analyticsLines();
  // Six frames ran before readiness was set and the seventh flushed the queue, so the line is
  // stamped 7/60 s, about 0.117, and not with the time of the LogEvent() call.
  EXPECT_NEAR(lines[0]["t"].get<double>(), 7 * kFrame, 1e-4);
  EXPECT_GE(lines[1]["t"].get<double>(), 0.5);
  EXPECT_EQ(lines[1]["value"], 1.0);  // sent from the queue
  // "late" went out directly and without parameters, so it has no value, unlike the queued event
  // above.
  EXPECT_FALSE(lines[3].contains("value"));
  EXPECT_FALSE(lines[3].contains("params"));
}

TEST_F(DesktopServicesTest, ThrowingPrimaryServiceWritesNothing) {
  DesktopAnalytics analytics({0.1, DependencyStatus::Available, true});
  // The throw has to come before anything is written; the log is still empty afterwards.
  EXPECT_THROW(analytics.logEvent("x"), std::runtime_error);
  EXPECT_TRUE(analyticsLines().empty());
}

TEST_F(DesktopServicesTest, ADisabledCollectionDropsEvents) {
  DesktopAnalytics analytics;
  analytics.setCollectionEnabled(false);
  analytics.logEvent("dropped");
  // Switching collection back on must not bring back what was logged while it was off.
  analytics.setCollectionEnabled(true);
  analytics.logEvent("kept");
  std::vector<std::string> names;
  // The setCollectionEnabled() calls write lines too, but without a name, so they are skipped
  // here.
  for (const json& line : analyticsLines())
    if (line.contains("name")) names.push_back(line["name"]);
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST(ServiceClock, DropsWorkOfARunThatHasEnded) {
  int ran = 0;
  {
    eng::Runtime first;
    eng::ServiceClock::shared().after(0.1, [&] { ++ran; });
    // 0.05 s is short of the 0.1 s delay, so the task is still pending when the first runtime is
    // destroyed.
    first.frame(0.05f);
    EXPECT_EQ(eng::ServiceClock::shared().pending(), 1u);
  }
  eng::Runtime second;
  EXPECT_EQ(eng::ServiceClock::shared().pending(), 0u);
  int later = 0;
  eng::ServiceClock::shared().after(0.1, [&] { ++later; });
  // Half a second in all, enough for both delays. Only the task of the second run may fire,
  // although both were given to the same shared clock.
  for (int i = 0; i < 10; ++i) second.frame(0.05f);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(later, 1);
}

TEST(ServiceClock, RunsDueTasksInOrderAndTasksScheduledByTasksInALaterFrame) {
  eng::Runtime rt;
  std::vector<std::string> order;
  auto& clock = eng::ServiceClock::shared();
  // Scheduled first but due last: the order of running follows the due time, not the order of the
  // calls.
  clock.after(0.2, [&] { order.push_back("b"); });
  clock.after(0.1, [&] {
    order.push_back("a");
    // Even a zero delay waits for the next frame. A task that keeps rescheduling itself can
    // therefore not hold up a frame for good.
    clock.after(0.0, [&] { order.push_back("a+"); });
  });
  int owned = 0;
  // The last argument tags the task with an owner, and cancel() with the same pointer removes it
  // before it is due.
  clock.after(
      0.1, [&] { ++owned; }, &owned);
  clock.cancel(&owned);
  // One long frame passes both 0.1 and 0.2 s, so "a" and "b" run in the same frame.
  rt.frame(0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  rt.frame(0.01f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a+"}));
  EXPECT_EQ(owned, 0);
}

TEST_F(DesktopServicesTest, TheLogIsNeverWrittenThroughALinkOutOfTheDataFolder) {
  const TempFolder elsewhereFolder{"zandor-elsewhere"};
  const std::filesystem::path& elsewhere = elsewhereFolder.path();
  std::ofstream(elsewhere / "precious") << "precious\n";
  // The link takes the log's file name before the first event, so a plain open for writing would
  // follow it and change the file outside.
  std::filesystem::create_symlink(elsewhere / "precious", dataDir() / eng::analytics_log::kFileName);

  DesktopAnalytics analytics;
  analytics.logEvent("level_1_start");
  std::ifstream in(elsewhere / "precious");
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "precious\n");
  // The link itself must also stay, not be replaced by a fresh log file.
  EXPECT_TRUE(std::filesystem::is_symlink(dataDir() / eng::analytics_log::kFileName));
}

}  // namespace
