/*
 * Checks the desktop remote-config service against a local HTTP server. A fetch reports its end
 * through a callback in a later frame, its values wait until activate is called, and getValue
 * falls back to the registered defaults where no usable value exists. A successful fetch also
 * writes a cache file in the data directory, tied to the address, from which a later instance can
 * answer when its own fetch fails. The last tests cover a restart of the runtime during a fetch
 * and the choice of the address from the command line and the environment.
 */
#include "platform/services/desktop_remote_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "analytics/services_fixture.h"
#include "net/local_http_server.h"
#include "platform/storage/files.h"
#include "platform/storage/json_file.h"

namespace {

using eng::DesktopRemoteConfig;
using eng::FetchStatus;

// Holds one key for each kind of value, integer, text, float and bool, so every conversion has a
// default to fall back to.
eng::RemoteDefaults someDefaults() {
  return {{"games_for_rating", int32_t{10}},
          {"ironsource_id", std::string("4e7b1f0c")},
          {"interstitial_capping_time", 60.f},
          {"level_test", false}};
}

class DesktopRemoteConfigTest : public ServicesTest {
 protected:
  // Fetches once and runs frames until the fetch has ended.
  FetchStatus fetchOnce(DesktopRemoteConfig& rc) {
    int calls = 0;
    // Starts as a status that no caller expects, so a callback that never comes cannot pass for a
    // success or a failure.
    FetchStatus status = FetchStatus::Cancelled;
    rc.fetch([&](FetchStatus s) {
      status = s;
      ++calls;
    });
    EXPECT_EQ(calls, 0) << "the fetch must end later, not inside the call";
    EXPECT_TRUE(framesUntil([&] { return calls > 0; }));
    // Two frames more than needed, so that a second call of the callback would be noticed.
    frames(2);
    EXPECT_EQ(calls, 1);
    return status;
  }

  LocalHttpServer server;
};

// A fetch succeeds only with a good status and a body that is a JSON object; a 404 or 500 fails
// even though its body is valid. Values of the wrong type do not fail the fetch, they just give
// way to their defaults: the number 1 is not accepted as a bool, nor the text "3" as an integer.
TEST_F(DesktopRemoteConfigTest, FetchOutcomesAgainstALocalServer) {
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    FetchStatus status;
    int gamesForRating;
    std::string adKey;
    double capping;
    bool testLevel;
  };
  const Case cases[] = {
      {"values of the right types",
       {200,
        R"({"games_for_rating": 3, "ironsource_id": "abc", "interstitial_capping_time": 45.5, "level_test": true})"},
       FetchStatus::Success,
       3,
       "abc",
       45.5,
       true},
      {"values of the wrong types fall back to the defaults",
       {200, R"({"games_for_rating": "3", "ironsource_id": 7, "interstitial_capping_time": "soon", "level_test": 1})"},
       FetchStatus::Success,
       10,
       "4e7b1f0c",
       60.0,
       false},
      {"some values",
       {200, R"({"games_for_rating": 4, "unknown_key": [1]})"},
       FetchStatus::Success,
       4,
       "4e7b1f0c",
       60.0,
       false},
      {"not found", {404, R"({"games_for_rating": 3})"}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
      {"server error", {500, R"({"games_for_rating": 3})"}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
      {"bad JSON", {200, R"({"games_for_rating": 3)"}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
      {"not an object", {200, R"([{"games_for_rating": 3}])"}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
      {"empty body", {200, ""}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
      {"no answer within the time-out", {200, "", true}, FetchStatus::Failure, 10, "4e7b1f0c", 60.0, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own path because the cache is tied to the address. With a shared one, a
    // failing case could answer with the values an earlier case had cached, and the request count
    // would not stay at 1.
    const std::string path = "/config" + std::to_string(n++);
    server.route(path, c.reply);
    DesktopRemoteConfig rc({server.url(path), 0.2});
    rc.setDefaults(someDefaults());
    // The log keeps growing over the cases, so only the difference belongs to this one.
    const size_t warningsBefore = static_cast<size_t>(logCount("warning: Remote config: fetch from"));
    EXPECT_EQ(fetchOnce(rc), c.status);
    // activate returns true only when a fetch has brought new values to switch to.
    EXPECT_EQ(rc.activate(), c.status == FetchStatus::Success);
    EXPECT_EQ(rc.getValue("games_for_rating").asLong(), c.gamesForRating);
    EXPECT_EQ(rc.getValue("ironsource_id").asString(), c.adKey);
    EXPECT_DOUBLE_EQ(rc.getValue("interstitial_capping_time").asDouble(), c.capping);
    EXPECT_EQ(rc.getValue("level_test").asBool(), c.testLevel);
    EXPECT_EQ(static_cast<size_t>(logCount("warning: Remote config: fetch from")) - warningsBefore,
              c.status == FetchStatus::Success ? 0u : 1u);
    EXPECT_EQ(server.requests(path), 1);
    EXPECT_FALSE(rc.fetching());
  }
}

// Virtual frames outrun the network, so the fetch must end in the frame that first polls it,
// however fast or slow the answer is; otherwise a run would depend on the machine's speed.
TEST_F(DesktopRemoteConfigTest, OnTheVirtualClockTheFetchEndsInItsFirstFrame) {
  server.route("/served", {200, R"({"games_for_rating": 3})"});
  server.route("/slow", {200, "", true});
  // Covers a connection that cannot be made at all, as opposed to a server that accepts the
  // request and stays silent.
  const int closedPort = LocalHttpServer::ClosedPort();
  struct Case {
    const char* name;
    std::string url;
    FetchStatus status;
    int gamesForRating;
  } cases[] = {
      {"served", server.url("/served"), FetchStatus::Success, 3},
      {"no answer within the time-out", server.url("/slow"), FetchStatus::Failure, 10},
      {"nothing listens", "http://127.0.0.1:" + std::to_string(closedPort) + "/", FetchStatus::Failure, 10},
  };
  // The promise tested here holds on the virtual clock only, so the test stops if that is not the
  // clock in use.
  ASSERT_TRUE(rt().time().virtualClock());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopRemoteConfig rc({c.url, 0.2});
    rc.setDefaults(someDefaults());
    std::vector<FetchStatus> ended;
    rc.fetch([&](FetchStatus s) { ended.push_back(s); });
    EXPECT_TRUE(ended.empty());
    // Exactly one frame, not a wait until the fetch ends: even the silent server must be done with
    // by then, so this frame has to wait out the time-out.
    frames(1);
    EXPECT_EQ(ended, std::vector<FetchStatus>{c.status});
    EXPECT_FALSE(rc.fetching());
    rc.activate();
    EXPECT_EQ(rc.getValue("games_for_rating").asLong(), c.gamesForRating);
  }
}

// A missing address is an ordinary failure, reported through the callback one frame later like the
// others, so callers need no special case. No cache file may appear, as there was nothing to
// store.
TEST_F(DesktopRemoteConfigTest, WithoutAUrlTheFetchFailsInTheNextFrameAndTheDefaultsHold) {
  DesktopRemoteConfig rc(DesktopRemoteConfig::Behaviour{});
  rc.setDefaults(someDefaults());
  int calls = 0;
  rc.fetch([&](FetchStatus s) {
    EXPECT_EQ(s, FetchStatus::Failure);
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rc.activate());
  EXPECT_EQ(rc.getValue("games_for_rating").asLong(), 10);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / DesktopRemoteConfig::kCacheFileName));
}

TEST_F(DesktopRemoteConfigTest, ValuesBeforeActivationStayTheOldOnes) {
  server.route("/c", {200, R"({"games_for_rating": 3})"});
  DesktopRemoteConfig rc({server.url("/c"), 5.0});
  rc.setDefaults(someDefaults());
  EXPECT_EQ(fetchOnce(rc), FetchStatus::Success);
  // The fetch has succeeded, yet the default 10 still answers: new values take effect only through
  // activate. That call succeeds once and then returns false, as nothing new is left.
  EXPECT_EQ(rc.getValue("games_for_rating").asLong(), 10);
  EXPECT_TRUE(rc.activate());
  EXPECT_FALSE(rc.activate());
  EXPECT_EQ(rc.getValue("games_for_rating").asLong(), 3);
}

TEST_F(DesktopRemoteConfigTest, TheLastFetchedValuesOfAUrlHoldWhenALaterFetchFails) {
  server.route("/c", {200, R"({"games_for_rating": 3, "level_test": true})"});
  {
    // This instance is never activated, so the cache must be written when the fetch succeeds and
    // not on activation. The block ends its life, leaving the file as the only link to the next
    // instance.
    DesktopRemoteConfig first({server.url("/c"), 5.0});
    ASSERT_EQ(fetchOnce(first), FetchStatus::Success);
  }
  const auto cached = eng::storage::readJsonFile(dataDir() / DesktopRemoteConfig::kCacheFileName);
  ASSERT_TRUE(cached);
  EXPECT_EQ((*cached)["url"], server.url("/c"));
  EXPECT_EQ((*cached)["values"]["games_for_rating"], 3);

  server.route("/c", {503, ""});
  DesktopRemoteConfig next({server.url("/c"), 5.0});
  next.setDefaults(someDefaults());
  EXPECT_EQ(fetchOnce(next), FetchStatus::Failure);
  // Nothing new was fetched, so there is nothing to activate, yet the values are 3 and true. They
  // come from the cache file and take precedence over the defaults 10 and false.
  EXPECT_FALSE(next.activate());
  EXPECT_EQ(next.getValue("games_for_rating").asLong(), 3);
  EXPECT_TRUE(next.getValue("level_test").asBool());

  // Values cached from another address do not apply.
  DesktopRemoteConfig other({server.url("/elsewhere"), 5.0});
  other.setDefaults(someDefaults());
  EXPECT_EQ(fetchOnce(other), FetchStatus::Failure);
  EXPECT_EQ(other.getValue("games_for_rating").asLong(), 10);
}

// Covers a file that does not parse, an object whose "url" is a number and which has no "values",
// and a document that is not an object. The server answers 404, so 10 can only come from the
// defaults. The file is written before the service is created and rewritten in each round, hence
// three warnings in all.
TEST_F(DesktopRemoteConfigTest, ADamagedCacheIsIgnored) {
  server.route("/c", {404, ""});
  for (const char* text : {"{not json", R"({"url": 1})", R"([])"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(eng::storage::writeAtomic(dataDir() / DesktopRemoteConfig::kCacheFileName, std::string_view(text)));
    DesktopRemoteConfig rc({server.url("/c"), 5.0});
    rc.setDefaults(someDefaults());
    EXPECT_EQ(fetchOnce(rc), FetchStatus::Failure);
    EXPECT_EQ(rc.getValue("games_for_rating").asLong(), 10);
  }
  EXPECT_EQ(logCount("warning: Remote config: ignoring a damaged cache file"), 3);
}

// The second call sends no request of its own, but its callback is kept as well, and both receive
// the same status.
TEST_F(DesktopRemoteConfigTest, ASecondFetchWhileOneIsUnderWayJoinsIt) {
  server.route("/c", {200, R"({"games_for_rating": 3})"});
  DesktopRemoteConfig rc({server.url("/c"), 5.0});
  std::vector<FetchStatus> ended;
  rc.fetch([&](FetchStatus s) { ended.push_back(s); });
  rc.fetch([&](FetchStatus s) { ended.push_back(s); });
  ASSERT_TRUE(framesUntil([&] { return ended.size() == 2; }));
  EXPECT_EQ(ended, (std::vector<FetchStatus>{FetchStatus::Success, FetchStatus::Success}));
  EXPECT_EQ(server.requests("/c"), 1);
}

TEST(DesktopRemoteConfigRuns, AFetchLeftByAnEndedRunNeverCallsBackAndTheNextRunFetchesAfresh) {
  TestWorld world("zandor-runs");
  LocalHttpServer server;
  server.route("/slow", {200, "", true});
  // Lives outside both runtimes, so the same object carries its unfinished fetch into the restart.
  // This is why it has to notice that the run has ended.
  DesktopRemoteConfig rc({server.url("/slow"), 5.0});
  int oldCalls = 0;
  eng::Runtime& first = world.boot().runtime();
  first.time().setVirtualClock(false);  // as in a window, where frames never wait for the answer
  rc.fetch([&](FetchStatus) { ++oldCalls; });
  for (int i = 0; i < 3; ++i) first.frame(0.016f);
  EXPECT_TRUE(rc.fetching());
  eng::Runtime& second = world.restart().runtime();
  EXPECT_FALSE(rc.fetching());
  // The new answer makes the second fetch end quickly in a failure, which the old, silent request
  // could not have reported.
  server.route("/slow", {404, ""});
  std::optional<FetchStatus> status;
  rc.fetch([&](FetchStatus s) { status = s; });
  // The bound turns a callback that never comes into a failed check instead of an endless loop.
  for (int i = 0; i < 1000000 && !status; ++i) second.frame(0.016f);
  EXPECT_EQ(status, FetchStatus::Failure);
  EXPECT_EQ(oldCalls, 0);
  // Two requests show that the new run did not join the abandoned fetch, as a second call within
  // one run would.
  EXPECT_EQ(server.requests("/slow"), 2);
}

// The command line beats the environment, and its last option wins. An option at the end without a
// value is ignored, so the environment answers, while "--remote-config=" explicitly chooses no
// address and overrides the environment. An empty variable counts as unset, and a longer option
// name with the same beginning does not match.
TEST(DesktopRemoteConfigUrl, ComesFromTheCommandLineThenTheEnvironment) {
  struct Case {
    std::vector<const char*> args;
    const char* env;  // null: unset
    std::optional<std::string> url;
  } cases[] = {
      {{"zandor"}, nullptr, std::nullopt},
      {{"zandor"}, "http://127.0.0.1:1/env", "http://127.0.0.1:1/env"},
      {{"zandor", "--remote-config", "http://a/x"}, "http://127.0.0.1:1/env", "http://a/x"},
      {{"zandor", "--remote-config=http://b/y"}, nullptr, "http://b/y"},
      {{"zandor", "--remote-config", "http://a", "--remote-config=http://b"}, nullptr, "http://b"},
      {{"zandor", "--remote-config"}, "http://e", "http://e"},
      {{"zandor", "--remote-config="}, "http://e", std::nullopt},
      {{"zandor", "--remote-configX=1"}, nullptr, std::nullopt},
      {{"zandor"}, "", std::nullopt},
  };
  const char* saved = std::getenv(DesktopRemoteConfig::kUrlVariable);
  // The text is copied because the pointer from getenv may become invalid once the loop changes
  // the variable.
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const Case& c : cases) {
    if (c.env)
      ::setenv(DesktopRemoteConfig::kUrlVariable, c.env, 1);
    else
      ::unsetenv(DesktopRemoteConfig::kUrlVariable);
    EXPECT_EQ(DesktopRemoteConfig::configuredUrl(static_cast<int>(c.args.size()), c.args.data()), c.url)
        << c.args.back() << " / " << (c.env ? c.env : "(unset)");
  }
  // The environment belongs to the whole process, so the earlier state, including an unset
  // variable, is put back for the tests that follow.
  if (restore)
    ::setenv(DesktopRemoteConfig::kUrlVariable, restore->c_str(), 1);
  else
    ::unsetenv(DesktopRemoteConfig::kUrlVariable);
}

}  // namespace
