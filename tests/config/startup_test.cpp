/*
 * Drives GameManager from its creation to the request for the main scenes, first on recording
 * services that a test answers by hand, then on the desktop services that run with the frames.
 * Creation starts the dependency check; its answer decides whether the remote fetch and the
 * analytics settings begin; the main scenes follow the end of the fetch, or come without one when
 * the dependencies are unavailable. The fixtures keep pointers to the services they hand over, so
 * the tests can read what reached them. The ready flag and the hooks are static or sit on
 * singletons, so the order in which a test sets them matters.
 */
#include "gameplay/game_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "analytics/services_fixture.h"
#include "core/event_manager.h"
#include "data/config.h"
#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/services/desktop_social.h"
#include "platform/services/device.h"
#include "services/analytics.h"

namespace {

using eng::DependencyStatus;
using Kelu::Config;
using Kelu::GameManager;
using nlohmann::json;

class StartupTest : public ServicesTest {
 protected:
  void Describe(eng::ServicesDef& services) override {
    // The fixture keeps the same shared pointers, so a test can inspect the recorded calls and
    // answer pending requests itself.
    services.analytics = analytics;
    services.social = social;
    services.remoteConfig = remote;
  }
  void SetUp() override {
    ServicesTest::SetUp();
    // Counts instead of setting a flag, so the tests can demand exactly one request.
    Config::Instance()->OnMainScenesRequested = [this] { ++mainScenes; };
  }

  // The test framework builds a new fixture object for each test, so the recordings and the
  // counter start empty.
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>();
  std::shared_ptr<ScriptedRemoteConfig> remote = std::make_shared<ScriptedRemoteConfig>();
  int mainScenes = 0;
};

TEST_F(StartupTest, CreationFixesTheFrameRateAndStartsTheCheckTheSocialNetworkAndPurchasesInOrder) {
  std::vector<std::string> order;
  GameManager::OnPurchasesInitRequested = [&] {
    // The counts are turned into text at the moment the hook runs. A social init that came after
    // purchases would therefore leave a 0 in the string, and a second run of the hook would add a
    // second entry.
    order.push_back("purchases after " + std::to_string(analytics->checks.size()) + " check(s) and " +
                    std::to_string(social->inits) + " social init(s)");
  };
  GameManager::Instance();
  EXPECT_EQ(rt().time().targetFrameRate(), 60);
  EXPECT_EQ(order, std::vector<std::string>{"purchases after 1 check(s) and 1 social init(s)"});
  EXPECT_TRUE(Config::Exists());
  // The check has been started but not answered, so neither the analytics settings nor the remote
  // fetch may have begun.
  EXPECT_FALSE(GameManager::AnalyticsReady);
  EXPECT_TRUE(analytics->calls.empty());
  EXPECT_TRUE(remote->fetches.empty());
}

TEST_F(StartupTest, DependenciesAvailableStartTheRemoteConfigurationThenTheAnalyticsSettings) {
  GameManager::Instance();
  // Looks at the state in the middle of the sequence: the fetch must be under way when collection
  // is switched on, and the ready flag may change only after the last setting.
  analytics->onCall = [this](const std::string& call) {
    if (call == "collection on") {
      EXPECT_EQ(remote->fetches.size(), 1u) << "Config.Init comes first";
    }
    EXPECT_FALSE(GameManager::AnalyticsReady) << call;
  };
  // Answering the check carries the whole step through at once; the calls are compared right
  // afterwards with no frame in between.
  analytics->checks.front()(DependencyStatus::Available);
  // The hook expects the ready flag to be false, so it must go before any later call could reach
  // it.
  analytics->onCall = nullptr;
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"collection on", "property sign_up_method=Google",
                                                        "user_id " + rt().services().device().uniqueDeviceId()}));
  EXPECT_TRUE(GameManager::AnalyticsReady);
  EXPECT_EQ(mainScenes, 0);  // only once the fetch has ended
  remote->finish(eng::FetchStatus::Success);
  frames(1);
  EXPECT_EQ(mainScenes, 1);
}

TEST_F(StartupTest, DependenciesUnavailableLeaveAnalyticsOffButStillReachTheMainScenesWithTheBuiltInValues) {
  // Four failing answers in one test also show that repetition does no harm: after the loop the
  // main scenes must have been requested once, not four times.
  for (DependencyStatus status : {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther}) {
    SCOPED_TRACE(eng::dependencyStatusName(status));
    GameManager::OnDependencyCheckCompleted(status);
    EXPECT_FALSE(GameManager::AnalyticsReady);
    EXPECT_TRUE(remote->fetches.empty());
    EXPECT_TRUE(analytics->calls.empty());
  }
  frames(2);
  Config* config = Config::Instance();
  EXPECT_EQ(mainScenes, 1);
  EXPECT_TRUE(config->Initialized);
  // 30 tells which path ran: with available dependencies on the desktop services the same field is
  // expected to be 60.
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 30.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 60.f);
  EXPECT_EQ(remote->activations, 0);
}

// The real start on the desktop services: analytics.jsonl tells what happened.
class DesktopStartupTest : public ServicesTest {
 protected:
  void Describe(eng::ServicesDef& services) override {
    services.analytics = analytics;
    services.social = std::make_shared<eng::DesktopSocial>(eng::DesktopSocial::Behaviour{0.4, false});
    services.remoteConfig = std::make_shared<eng::DesktopRemoteConfig>(eng::DesktopRemoteConfig::Behaviour{});
  }
  void start(DependencyStatus status) {
    // Has to be set before GameManager is created, because creation starts the check that uses it.
    analytics->behaviour() = {0.25, status, false};
    Config::Instance()->OnMainScenesRequested = [this] { ++mainScenes; };
    GameManager::Instance();
    // Logged before a frame has run, as a probe for what becomes of events that arrive before
    // analytics is ready.
    Kelu::Analytics::Instance()->LogEvent("before_ready", "place", "revive");
    ASSERT_TRUE(framesUntil([&] { return mainScenes > 0; }, 600));
    // Running on after the first request lets late log lines and a second request still reach the
    // checks.
    frames(60);
  }
  // The settings lines in order, each as "key value".
  std::vector<std::string> settings() const {
    std::vector<std::string> out;
    for (const json& line : analyticsLines()) {
      // The three fields are tested independently, so a line that held several settings would give
      // several entries.
      if (line.contains("user_property"))
        for (auto& [k, v] : line["user_property"].items()) out.push_back("property " + k + "=" + v.get<std::string>());
      if (line.contains("user_id")) out.push_back("user_id " + line["user_id"].get<std::string>());
      // Only the presence of this field is noted, not its value.
      if (line.contains("collection_enabled")) out.push_back("collection");
    }
    return out;
  }
  // The service goes in front of the name, so one event sent to two services appears as two
  // entries.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const json& line : analyticsLines())
      if (line.contains("name"))
        out.push_back(line["service"].get<std::string>() + " " + line["name"].get<std::string>());
    return out;
  }
  std::shared_ptr<eng::DesktopAnalytics> analytics = std::make_shared<eng::DesktopAnalytics>();
  int mainScenes = 0;
};

TEST_F(DesktopStartupTest, WithoutARemoteUrlTheGameStartsOnTheDefaultsAndAnalyticsFlows) {
  start(DependencyStatus::Available);
  EXPECT_TRUE(GameManager::AnalyticsReady);
  EXPECT_EQ(mainScenes, 1);
  EXPECT_FLOAT_EQ(Config::Instance()->FirstInterstitialCappingTime, 60.f);
  EXPECT_EQ(settings(), (std::vector<std::string>{"collection", "property sign_up_method=Google",
                                                  "user_id " + rt().services().device().uniqueDeviceId(),
                                                  "property level_design=default", "property fs_capping=60"}));
  // One entry for each service: holding the early event back must neither lose it nor send it
  // twice.
  EXPECT_EQ(events(), (std::vector<std::string>{"primary before_ready", "social before_ready"}));
}

TEST_F(DesktopStartupTest, UnavailableDependenciesStillReachTheMainScenes) {
  start(DependencyStatus::UnavailableUpdateRequired);
  EXPECT_FALSE(GameManager::AnalyticsReady);
  EXPECT_EQ(mainScenes, 1);
  EXPECT_TRUE(Config::Instance()->Initialized);
  EXPECT_FLOAT_EQ(Config::Instance()->FirstInterstitialCappingTime, 30.f);
  EXPECT_TRUE(settings().empty());
  // The social service gets the event although analytics stays off; the primary copy is neither
  // written nor dropped but remains in primaryEvents.
  EXPECT_EQ(events(), std::vector<std::string>{"social before_ready"});
  EXPECT_EQ(Kelu::Analytics::Instance()->primaryEvents.size(), 1u);
}

}  // namespace
