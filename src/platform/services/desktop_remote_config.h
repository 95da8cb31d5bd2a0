#pragma once
// Desktop remote configuration: fetches one JSON object of key to value over HTTP from a
// configured URL (`--remote-config URL`, else $ZANDOR_REMOTE_CONFIG), polled from the frame and
// bounded by a time-out. Without a URL the fetch fails in the next frame and the defaults hold.
// On a virtual clock (headless runs, tests) the first poll waits in real time for the answer, so
// the fetch always ends in the same frame and a run depends only on its seed and the values
// served; a measured clock (a window) never waits.
// Any failure (no answer, time-out, an HTTP status other than 200, a body that is not a JSON
// object) ends the fetch as failed and leaves the active values as they were. Fetched values are
// cached in the data directory with the URL they came from; the next run with the same URL starts
// with them active, as a phone keeps its last activated values. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/services/remote_config_service.h"

namespace eng {

class DesktopRemoteConfig : public RemoteConfigService {
 public:
  static constexpr const char* kCacheFileName = "remote_config.json";
  static constexpr const char* kUrlVariable = "ZANDOR_REMOTE_CONFIG";
  static constexpr double kDefaultTimeoutSeconds = 5.0;

  struct Behaviour {
    std::string url;  // empty: no remote configuration
    double timeoutSeconds = kDefaultTimeoutSeconds;
  };

  // The URL from $ZANDOR_REMOTE_CONFIG.
  DesktopRemoteConfig();
  explicit DesktopRemoteConfig(Behaviour behaviour);
  ~DesktopRemoteConfig() override;

  // The value of "--remote-config URL" or "--remote-config=URL" (the last one wins), else the
  // environment variable; nothing when neither is set or the value is empty.
  static std::optional<std::string> configuredUrl(int argc, const char* const* argv);

  Behaviour& behaviour() { return behaviour_; }
  bool fetching() const;

  void setDefaults(RemoteDefaults defaults) override;
  void fetch(std::function<void(FetchStatus)> done) override;
  bool activate() override;
  RemoteValue getValue(const std::string& key) const override;

 private:
  void startRequest();
  void schedulePoll();
  void pollRequest();
  static bool onVirtualClock();
  void settleNow();
  void onResponse(const net::HttpResponse& response);
  void finish(FetchStatus status);
  void loadCache();
  void saveCache() const;

  Behaviour behaviour_;
  RemoteDefaults defaults_;
  RemoteValues active_;
  RemoteValues fetched_;
  bool fetchedPending_ = false;  // fetched_ holds values not activated yet
  bool cacheLoaded_ = false;
  std::vector<std::function<void(FetchStatus)>> waiters_;
  uint64_t fetchRun_ = 0;  // the run whose fetch is under way, 0 when none
  uint64_t pollRun_ = 0;   // the run for which a poll is scheduled, 0 when none
  std::unique_ptr<net::HttpClient> http_;
  net::RequestId request_ = 0;
};

}  // namespace eng
