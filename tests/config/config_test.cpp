/*
 * Drives Config through its start sequence with a scripted remote service and recording analytics,
 * and checks what reaches its fields, its callbacks and the event queue. Init registers the
 * default table and starts a fetch. The end of that fetch, whatever its status, makes a handler
 * run one frame later, which reads the values, reports user properties and asks for the ads and
 * then the main scenes. The callbacks write into one shared list of steps, so most order checks
 * are comparisons of that list. The HTTP tests near the end swap the scripted service for the
 * desktop one and a local server.
 */
#include "data/config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "analytics/services_fixture.h"
#include "core/event_manager.h"
#include "data/preference.h"
#include "net/local_http_server.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/storage/key_value_store.h"

namespace {

using eng::FetchStatus;
using Kelu::Config;
using Kelu::EventManager;
using Kelu::EventType;
using nlohmann::json;

// Counts deliveries of ConfigsLoaded and requires a null payload, because the event is raised
// without data.
struct ConfigsLoadedListener {
  int heard = 0;
  void OnConfigsLoaded(void* data) {
    EXPECT_EQ(data, nullptr);
    ++heard;
  }
};

// Describe puts the fixture's own shared pointers into the service definition, so a test can
// script the remote side and read the recorded analytics while the runtime uses the same objects.
class ConfigTest : public ServicesTest {
 protected:
  void Describe(eng::ServicesDef& services) override {
    services.analytics = analytics;
    services.remoteConfig = remote;
  }
  void SetUp() override {
    ServicesTest::SetUp();
    config = Config::Instance();
    // Both callbacks append to the same list. Separate flags would show that the ads and the main
    // scenes were requested, but not which came first.
    config->OnAdsStartRequested = [this](const std::string& key) { steps.push_back("ads " + key); };
    config->OnMainScenesRequested = [this] { steps.push_back("main scenes"); };
    EventManager::Instance()->Subscribe(EventType::ConfigsLoaded,
                                        Kelu::EventHandler::Bind(&listener, &ConfigsLoadedListener::OnConfigsLoaded));
  }

  // Init, the fetch ends as told, and the next frame runs the handler.
  void fetchEnds(FetchStatus status, eng::RemoteValues values = {}) {
    config->Init();
    // An ASSERT in a helper leaves only the helper, so on failure the calling test still carries
    // on with its own checks.
    ASSERT_EQ(remote->fetches.size(), 1u);
    // The values must be in place before finish reports the status, since the handler reads them
    // once the fetch has ended.
    remote->toFetch = std::move(values);
    remote->finish(status);
    EXPECT_FALSE(config->Initialized) << "the handler runs on the main thread's next frame";
    frames(1);
    EXPECT_TRUE(config->Initialized);
  }

  // Picks the values sent for one property out of the recorded calls, oldest first: "property
  // fs_capping=46" gives "46". The "=" belongs to the prefix, so a longer property name with the
  // same beginning does not match.
  std::vector<std::string> properties(const std::string& name) const {
    std::vector<std::string> values;
    const std::string prefix = "property " + name + "=";
    for (const auto& c : analytics->calls)
      if (c.rfind(prefix, 0) == 0) values.push_back(c.substr(prefix.size()));
    return values;
  }

  // Both services are created by member initialisers, so they exist by the time Describe hands
  // them over.
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ScriptedRemoteConfig> remote = std::make_shared<ScriptedRemoteConfig>();
  Config* config = nullptr;
  ConfigsLoadedListener listener;
  std::vector<std::string> steps;
};

// The comparison goes by index, so moving an entry of the default table fails here just as
// changing its key, type or value does. The keys are the names the remote side uses, including the
// spelling "vibration_amplitupe".
TEST_F(ConfigTest, InitRegistersTheDefaultTableInOrderAndStartsOneFetch) {
  config->Init();
  const eng::RemoteDefaults expected = {
      {"ironsource_id", std::string(Kelu::BuildSettings::DEFAULT_AD_APP_KEY)},
      {"mini_xpromo_width", int32_t{584}},
      {"mini_xpromo_height", int32_t{660}},
      {"mini_xpromo_start_hour", int32_t{-1}},
      {"mini_xpromo_config_url", std::string()},
      {"mini_xpromo_config_version", int32_t{0}},
      {"interstitial_capping_time", 60.f},
      {"interstitial_reward_capping_time", 30.f},
      {"first_interstitial_capping_time", 60.f},
      {"interstitial_as_rewarded_video", false},
      {"games_for_interstitial", int32_t{10}},
      {"games_for_rating", int32_t{10}},
      {"country", int32_t{0}},
      {"reward_multiplier", int32_t{2}},
      {"continue_count_down_time", int32_t{5}},
      {"default_music", false},
      {"safe_in_hold", int32_t{0}},
      {"jump_low", 0.18f},
      {"vibration_duration", int32_t{25}},
      {"vibration_amplitupe", int32_t{100}},
      {"min_layers", int32_t{50}},
      {"max_layers", int32_t{150}},
      {"level_test", false},
      {"orientation_up", false},
  };
  // Must stop the test on a mismatch: a shorter registered table would otherwise be indexed past
  // its end in the loop.
  ASSERT_EQ(remote->defaults.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(remote->defaults[i].key, expected[i].key) << i;
    EXPECT_EQ(remote->defaults[i].value, expected[i].value) << expected[i].key;
  }
  EXPECT_EQ(remote->fetches.size(), 1u);
  // The fetch is left open on purpose. Frames alone must neither initialise the config nor request
  // anything; only the end of the fetch does that.
  frames(3);
  EXPECT_FALSE(config->Initialized);
  EXPECT_TRUE(steps.empty());
}

// These two fields start as 30 and 60 but are registered as 60 and 30. A finished fetch without
// values therefore changes both, which shows that the handler reads the registered table rather
// than leaving the fields alone.
TEST_F(ConfigTest, WithoutRemoteValuesTheTwoCappingTimesTakeTheirRegisteredDefaults) {
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 30.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 60.f);
  fetchEnds(FetchStatus::Success);
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 60.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 30.f);
  // Everything else equals its initial value.
  const Config fresh;
  // The plain Config above never met a service, so it still holds the initial values. Changing
  // either an initial value or its registered default alone breaks one of these comparisons.
  EXPECT_EQ(config->AdAppKey, fresh.AdAppKey);
  EXPECT_FLOAT_EQ(config->InterstitialCappingTime, fresh.InterstitialCappingTime);
  EXPECT_EQ(config->GamesForInterstitial, fresh.GamesForInterstitial);
  EXPECT_EQ(config->GamesForRating, fresh.GamesForRating);
  EXPECT_EQ(config->RewardMultiplier, fresh.RewardMultiplier);
  EXPECT_EQ(config->ContinueCountDownTime, fresh.ContinueCountDownTime);
  EXPECT_EQ(config->MiniXPromoWidth, fresh.MiniXPromoWidth);
  EXPECT_EQ(config->MiniXPromoHeight, fresh.MiniXPromoHeight);
  EXPECT_EQ(config->MiniXPromoStartHour, fresh.MiniXPromoStartHour);
  EXPECT_EQ(config->VibrationDuration, fresh.VibrationDuration);
  EXPECT_EQ(config->VibrationAmplitupe, fresh.VibrationAmplitupe);
  EXPECT_EQ(config->MinLayers, fresh.MinLayers);
  EXPECT_EQ(config->MaxLayers, fresh.MaxLayers);
  EXPECT_EQ(config->InterstitialAsRewadedVideo, fresh.InterstitialAsRewadedVideo);
  EXPECT_EQ(config->DefaultMusic, fresh.DefaultMusic);
  EXPECT_EQ(config->TestLevel, fresh.TestLevel);
  EXPECT_EQ(config->OrientationUp, fresh.OrientationUp);
  EXPECT_EQ(remote->activations, 1);
}

// Each fetched value differs from its registered default, so a field that is never read cannot
// pass by chance. The capping time of 45 arrives as a JSON integer and must still reach its float
// field.
TEST_F(ConfigTest, FetchedValuesReachTheirFields) {
  fetchEnds(FetchStatus::Success, {{"ironsource_id", "a1b2c3d4"},
                                   {"mini_xpromo_width", 400},
                                   {"mini_xpromo_height", 500},
                                   {"mini_xpromo_start_hour", 18},
                                   {"interstitial_capping_time", 45},
                                   {"interstitial_reward_capping_time", 12.25},
                                   {"first_interstitial_capping_time", 90.5},
                                   {"interstitial_as_rewarded_video", true},
                                   {"games_for_interstitial", 4},
                                   {"games_for_rating", 3},
                                   {"reward_multiplier", 5},
                                   {"continue_count_down_time", 8},
                                   {"default_music", true},
                                   {"vibration_duration", 40},
                                   {"vibration_amplitupe", 200},
                                   {"min_layers", 30},
                                   {"max_layers", 90},
                                   {"level_test", true},
                                   {"orientation_up", true}});
  EXPECT_EQ(config->AdAppKey, "a1b2c3d4");
  EXPECT_EQ(config->MiniXPromoWidth, 400);
  EXPECT_EQ(config->MiniXPromoHeight, 500);
  EXPECT_EQ(config->MiniXPromoStartHour, 18);
  EXPECT_FLOAT_EQ(config->InterstitialCappingTime, 45.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 12.25f);
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 90.5f);
  EXPECT_TRUE(config->InterstitialAsRewadedVideo);
  EXPECT_EQ(config->GamesForInterstitial, 4);
  EXPECT_EQ(config->GamesForRating, 3);
  EXPECT_EQ(config->RewardMultiplier, 5);
  EXPECT_EQ(config->ContinueCountDownTime, 8);
  EXPECT_TRUE(config->DefaultMusic);
  EXPECT_EQ(config->VibrationDuration, 40);
  EXPECT_EQ(config->VibrationAmplitupe, 200);
  EXPECT_EQ(config->MinLayers, 30);
  EXPECT_EQ(config->MaxLayers, 90);
  EXPECT_TRUE(config->TestLevel);
  EXPECT_TRUE(config->OrientationUp);
  EXPECT_EQ(steps.back(), "main scenes");
  // The ads callback gets the fetched key and not the default one, so the fields have to be filled
  // before the ads are requested.
  EXPECT_EQ(steps.front(), "ads a1b2c3d4");
}

// An integer keeps its low 32 bits, read as signed: 4294967303 is 2^32 + 7 and gives 7, while
// 4294967295 has all 32 bits set and gives -1. Text and fractions are not converted: 3.9 yields
// the default, not 3.
TEST_F(ConfigTest, IntegersAreReadAs64BitsAndKeepTheirLow32) {
  struct Case {
    const char* name;
    json value;
    int expected;  // 0: the key's default answers
  } cases[] = {
      {"small", 3, 3},
      {"2^32 + 7", int64_t{4294967303}, 7},
      {"2^31", int64_t{2147483648}, INT32_MIN},
      {"2^32 - 1", int64_t{4294967295}, -1},
      {"-1", -1, -1},
      {"-(2^32) - 2", int64_t{-4294967298}, -2},
      {"text falls back", "12", 0},
      {"a fraction falls back", 3.9, 0},
  };
  // Init, which registers the table, is not called in this test. Without this line the fallback
  // cases would have no defaults to fall back to.
  remote->defaults = Config::DefaultTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two keys with different defaults, 5 and -1, take the same value. For the case "-1" the start
    // hour would look the same after a fallback, but the countdown would show 5.
    remote->bring({{"continue_count_down_time", c.value}, {"mini_xpromo_start_hour", c.value}});
    // Each case needs a new component, because the handler does its work only once per component.
    // Calling it directly skips the fetch and the wait for a frame.
    Config* fresh = eng::Object::create("Config")->addComponent<Config>();
    fresh->OnFetchCompleted();
    EXPECT_EQ(fresh->ContinueCountDownTime, c.expected ? c.expected : 5);
    EXPECT_EQ(fresh->MiniXPromoStartHour, c.expected ? c.expected : -1);
  }
}

// Pins the lower limits: the multiplier and the two game counts must be at least 1, while capping
// times may be 0 but not negative. The limit applies after the cut to 32 bits, so 4294967296
// becomes 0 and falls back to 2, whereas 4294967303 becomes 7 and is kept. The value -1e300 is
// beyond the range of a float and must still count as negative.
TEST_F(ConfigTest, ValuesThatWouldBreakTheEconomyFallBackToTheirDefaultsWithALogLine) {
  struct Case {
    const char* key;
    json value;
    double (*field)(const Config&);
    double expected;
    bool fallsBack;
  };
  // The lambdas capture nothing, so they convert to the plain function pointers in Case. Returning
  // double lets integer and float fields share one table, and a double holds 2147483647 exactly.
  const auto multiplier = [](const Config& c) { return static_cast<double>(c.RewardMultiplier); };
  const auto gamesForAds = [](const Config& c) { return static_cast<double>(c.GamesForInterstitial); };
  const auto gamesForRating = [](const Config& c) { return static_cast<double>(c.GamesForRating); };
  const auto capping = [](const Config& c) { return static_cast<double>(c.InterstitialCappingTime); };
  const auto firstCapping = [](const Config& c) { return static_cast<double>(c.FirstInterstitialCappingTime); };
  const auto videoCapping = [](const Config& c) { return static_cast<double>(c.InterstitialRewardedVideoCappingTime); };
  const Case cases[] = {
      {"reward_multiplier", -5, multiplier, 2, true},
      {"reward_multiplier", 0, multiplier, 2, true},
      {"reward_multiplier", int64_t{4294967296}, multiplier, 2, true},  // its low 32 bits are 0
      {"reward_multiplier", int64_t{4294967303}, multiplier, 7, false},
      {"reward_multiplier", 1, multiplier, 1, false},
      {"reward_multiplier", 2147483647, multiplier, 2147483647, false},
      {"games_for_interstitial", 0, gamesForAds, 10, true},
      {"games_for_interstitial", -3, gamesForAds, 10, true},
      {"games_for_interstitial", 1, gamesForAds, 1, false},
      {"games_for_rating", 0, gamesForRating, 10, true},
      {"games_for_rating", 1, gamesForRating, 1, false},
      {"interstitial_capping_time", -1, capping, 60, true},
      {"interstitial_capping_time", -0.25, capping, 60, true},
      {"interstitial_capping_time", 0, capping, 0, false},
      {"first_interstitial_capping_time", -30, firstCapping, 60, true},
      {"first_interstitial_capping_time", 0.5, firstCapping, 0.5, false},
      {"interstitial_reward_capping_time", -1e300, videoCapping, 30, true},
      {"interstitial_reward_capping_time", 0, videoCapping, 0, false},
  };
  remote->defaults = Config::DefaultTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // The log is emptied for each case, so the count below covers this component alone.
    logLines.clear();
    remote->bring({{c.key, c.value}});
    Config* fresh = eng::Object::create("Config")->addComponent<Config>();
    fresh->OnFetchCompleted();
    EXPECT_DOUBLE_EQ(c.field(*fresh), c.expected);
    // The key is matched with both its quotes, so a line about "first_interstitial_capping_time"
    // is not counted for "interstitial_capping_time". An accepted value must log nothing.
    EXPECT_EQ(logCount(std::string("warning: [Config] remote \"") + c.key + "\""), c.fallsBack ? 1 : 0);
  }
}

// Calling UpdateUserProperties directly sends level_design and nothing else, which the comparison
// of the whole call list proves.
TEST_F(ConfigTest, TestLevelChoosesTheLevelDesignProperty) {
  struct Case {
    bool testLevel;
    const char* property;
  } cases[] = {{true, "test"}, {false, "default"}};
  for (const Case& c : cases) {
    analytics->calls.clear();
    config->TestLevel = c.testLevel;
    config->UpdateUserProperties();
    EXPECT_EQ(analytics->calls, std::vector<std::string>{std::string("property level_design=") + c.property});
  }
  fetchEnds(FetchStatus::Success, {{"level_test", true}});
  // The last round of the loop left a "default" in the record, so only the newest value tells what
  // the handler sent. It is "test" only if level_test is read before the property goes out.
  EXPECT_EQ(properties("level_design").back(), "test");
}

// A half goes to the even neighbour: 45.5 gives 46 but 44.5 gives 44, where rounding halves up
// would give 45. Further rules are that -0.4 prints as "0" without a sign and that 1e9 prints in
// full, without an exponent.
TEST_F(ConfigTest, CappingPropertyRoundsHalvesToEven) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {45.5f, "46"},  {44.5f, "44"},  {60.f, "60"}, {0.5f, "0"},   {1.5f, "2"},   {2.5f, "2"},
      {44.49f, "44"}, {44.51f, "45"}, {-0.4f, "0"}, {-1.5f, "-2"}, {-2.5f, "-2"}, {1e9f, "1000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Config::RoundedDecimal(c.value), c.text) << c.value;
  fetchEnds(FetchStatus::Success, {{"interstitial_capping_time", 45.5}});
  EXPECT_EQ(properties("fs_capping"), std::vector<std::string>{"46"});
}

TEST_F(ConfigTest, TheHandlerStepsRunInOrder) {
  // The music preference shows whether its default was applied yet.
  const auto music = [] {
    // Exists is asked first, so the probe does not call Instance while there is no preference and
    // only observes what the handler has done.
    return std::string(Kelu::Preference::Exists() && Kelu::Preference::Instance()->MusicOn() ? "music on"
                                                                                             : "music off");
  };
  // Each recorded call is tagged with the state at that moment, which turns the order of silent
  // steps, such as setting Initialized or applying the music default, into text that can be
  // compared.
  analytics->onCall = [&](const std::string& call) {
    steps.push_back(call + (config->Initialized ? " (initialised) " : " ") + music());
  };
  config->OnAdsStartRequested = [&](const std::string& key) {
    steps.push_back("ads " + key + " " + music() + " pending " +
                    std::to_string(EventManager::Instance()->PendingCount()));
  };
  fetchEnds(FetchStatus::Success, {{"ironsource_id", "0badc0de"}, {"default_music", true}});
  // Read top down, the level property goes out before the music default is applied, the ads start
  // after it, and Initialized is set between the ads and the capping property. The main scenes
  // come last, when everything else is ready.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "property level_design=default music off",
                       "ads 0badc0de music on pending 1",  // ConfigsLoaded is queued before the ads start
                       "property fs_capping=60 (initialised) music on",
                       "main scenes",
                   }));
  // The event is queued rather than delivered on the spot, so it gets another frame before the
  // count is checked.
  frames(1);
  EXPECT_EQ(listener.heard, 1);
}

TEST_F(ConfigTest, APlayersOwnMusicChoiceOutlivesTheRemoteDefault) {
  // A stored 0 is a choice to keep music off and not the same as having no entry. It is written
  // before this test first asks for the preference, and the assertion below confirms that it was
  // picked up.
  rt().services().preferences().setInt(Kelu::Preference::OPTION_MUSIC, 0);
  ASSERT_FALSE(Kelu::Preference::Instance()->MusicOn());
  fetchEnds(FetchStatus::Success, {{"default_music", true}});
  // The config field still reports the remote value; only the player's preference resists it.
  EXPECT_TRUE(config->DefaultMusic);
  EXPECT_FALSE(Kelu::Preference::Instance()->MusicOn());
}

TEST_F(ConfigTest, AFailedOrCancelledFetchStillStartsEverythingWithTheDefaults) {
  for (FetchStatus status : {FetchStatus::Failure, FetchStatus::Cancelled}) {
    SCOPED_TRACE(eng::fetchStatusName(status));
    // This value is waiting on the remote side but must not arrive, since the fetch does not
    // succeed. GamesForRating staying at 10 proves it.
    remote->toFetch = {{"games_for_rating", 3}};
    Config* fresh = eng::Object::create("Config")->addComponent<Config>();
    std::vector<std::string> seen;
    fresh->OnAdsStartRequested = [&](const std::string& key) { seen.push_back("ads " + key); };
    fresh->OnMainScenesRequested = [&] { seen.push_back("main scenes"); };
    // The listener belongs to the fixture and keeps counting over both rounds, so each round
    // compares with the count it started from.
    const int heardBefore = listener.heard;
    fresh->Init();
    remote->finish(status);
    frames(2);
    EXPECT_TRUE(fresh->Initialized);
    EXPECT_EQ(fresh->GamesForRating, 10);
    // The field starts as 30, so 60 shows that the handler read the registered defaults even
    // though the fetch failed.
    EXPECT_FLOAT_EQ(fresh->FirstInterstitialCappingTime, 60.f);
    EXPECT_EQ(seen,
              (std::vector<std::string>{std::string("ads ") + Kelu::BuildSettings::DEFAULT_AD_APP_KEY, "main scenes"}));
    EXPECT_EQ(listener.heard, heardBefore + 1);
  }
}

TEST_F(ConfigTest, TheHandlerRunsOnceEvenWhenTheFetchReportsTwice) {
  config->Init();
  // Copying the callback allows it to be called twice, as a service that reports two endings would
  // do.
  auto done = remote->fetches.front();
  done(FetchStatus::Success);
  done(FetchStatus::Failure);
  frames(3);
  // A third attempt, this time past the scheduling, so the guard against repeats has to cover the
  // handler itself and not just the fetch callback.
  config->OnFetchCompleted();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "main scenes"), 1);
  EXPECT_EQ(properties("fs_capping").size(), 1u);
  EXPECT_EQ(listener.heard, 1);
}

// Analytics that refuse every user property.
class FailingPropertiesTest : public ConfigTest {
 protected:
  struct Throwing : RecordingAnalytics {
    void setUserProperty(const std::string& name, const std::string&) override {
      throw std::runtime_error("no properties for " + name);
    }
  };
  // The base call supplies the scripted remote service; only the analytics are then replaced. The
  // fixture's own recorder is left out of the services here and so records no calls.
  void Describe(eng::ServicesDef& services) override {
    ConfigTest::Describe(services);
    services.analytics = std::make_shared<Throwing>();
  }
};

TEST_F(FailingPropertiesTest, AFailingUserPropertyDoesNotStopTheStart) {
  fetchEnds(FetchStatus::Success);
  EXPECT_EQ(steps.back(), "main scenes");
  // There is one error line for level_design and one for fs_capping. The second line shows that
  // the first exception did not cut the handler short.
  EXPECT_EQ(logCount("error: [Config] setting the analytics user property"), 2);
}

TEST_F(ConfigTest, BuiltInValuesStartTheGameWithoutTheRemoteOrAnalyticsServices) {
  config->StartWithBuiltInValues();
  // Even without a fetch the start waits for the next frame, so callers must not expect the
  // callbacks to run inside the call.
  EXPECT_TRUE(steps.empty());
  frames(1);
  EXPECT_EQ(steps,
            (std::vector<std::string>{std::string("ads ") + Kelu::BuildSettings::DEFAULT_AD_APP_KEY, "main scenes"}));
  EXPECT_TRUE(Kelu::Preference::Exists());
  EXPECT_TRUE(config->Initialized);
  // Here the fields keep their initial 30 and 60 instead of the registered 60 and 30, because this
  // path reads nothing from the remote service.
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 30.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 60.f);
  EXPECT_TRUE(remote->fetches.empty());
  EXPECT_EQ(remote->activations, 0);
  EXPECT_TRUE(analytics->calls.empty());
  frames(1);
  EXPECT_EQ(listener.heard, 1);
  // Starting again must have no effect: the two steps from the first start stay the only ones.
  config->StartWithBuiltInValues();
  frames(2);
  EXPECT_EQ(steps.size(), 2u);
}

// The whole way through the desktop service and a local server.
class ConfigOverHttpTest : public ConfigTest {
 protected:
  void Describe(eng::ServicesDef& services) override {
    ConfigTest::Describe(services);
    services.remoteConfig = desktopRemote;
  }
  // Must be called before Init, which starts the fetch with the address and time-out set at that
  // moment. The short time-out of 0.2 keeps the test of a silent server quick.
  void useServer(const std::string& path) { desktopRemote->behaviour() = {server.url(path), 0.2}; }
  // Declared before the desktop service, so the fixture destroys the server only after giving up
  // its own pointer to the client.
  LocalHttpServer server;
  std::shared_ptr<eng::DesktopRemoteConfig> desktopRemote = std::make_shared<eng::DesktopRemoteConfig>();
};

// Each value is judged by itself: the text "9", the number given for the key and the other
// mismatches fall back, while 3 and 44.5 from the same reply are kept. The capping property then
// reads "44", as 44.5 lies halfway and 44 is even.
TEST_F(ConfigOverHttpTest, ValuesOfTheWrongTypeFallBackToTheirDefaults) {
  server.route("/config", {200, R"({"games_for_rating": 3, "reward_multiplier": "9", "interstitial_capping_time": 44.5,
                                   "first_interstitial_capping_time": false, "ironsource_id": 123, "level_test": "yes"})"});
  useServer("/config");
  config->Init();
  ASSERT_TRUE(framesUntil([&] { return config->Initialized; }));
  EXPECT_EQ(config->GamesForRating, 3);
  EXPECT_EQ(config->RewardMultiplier, 2);
  EXPECT_FLOAT_EQ(config->InterstitialCappingTime, 44.5f);
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 60.f);
  EXPECT_EQ(config->AdAppKey, Kelu::BuildSettings::DEFAULT_AD_APP_KEY);
  EXPECT_FALSE(config->TestLevel);
  EXPECT_EQ(properties("fs_capping"), std::vector<std::string>{"44"});
  EXPECT_EQ(steps.back(), "main scenes");
}

// A time-out counts as a failed fetch: the registered 60 and 30 are used, the game still starts,
// and one warning is logged.
TEST_F(ConfigOverHttpTest, AServerThatNeverAnswersEndsInTheDefaultsAfterTheTimeOut) {
  server.route("/config", {200, "", true});
  useServer("/config");
  config->Init();
  ASSERT_TRUE(framesUntil([&] { return config->Initialized; }));
  EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime, 60.f);
  EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime, 30.f);
  EXPECT_EQ(steps.back(), "main scenes");
  EXPECT_EQ(logCount("warning: Remote config: fetch from"), 1);
}

}  // namespace
