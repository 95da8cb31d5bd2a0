/*
 * Fetches a JSON object over HTTP and keeps the result in two stages: a good answer lands in
 * fetched_, and activate() moves it to active_, which getValue() reads beside the defaults.
 * Callers that ask while a fetch is under way share its request and its outcome. The transfer
 * advances through a poll booked on the service clock for each frame. Fetch and poll are stamped
 * with the serial of the run they belong to, so that leftovers of an ended run are not taken for
 * current work.
 */
#include "platform/services/desktop_remote_config.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/service_clock.h"
#include "platform/services/services.h"
#include "platform/storage/files.h"
#include "platform/storage/json_file.h"

namespace eng {
namespace {

// Gives 0 without a runtime, the same value that means "none" in fetchRun_ and pollRun_.
uint64_t currentRun() {
  Runtime* rt = Runtime::currentOrNull();
  return rt ? rt->serial() : 0;
}

std::string urlFromEnvironment() {
  const char* value = std::getenv(DesktopRemoteConfig::kUrlVariable);
  // getenv() gives null for an unset variable, and a string must not be built from null.
  return value ? value : "";
}

std::filesystem::path cacheFile() {
  return Runtime::current().services().dataDirectory() / DesktopRemoteConfig::kCacheFileName;
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig() : DesktopRemoteConfig(Behaviour{urlFromEnvironment()}) {}

DesktopRemoteConfig::DesktopRemoteConfig(Behaviour behaviour) : behaviour_(std::move(behaviour)) {}

DesktopRemoteConfig::~DesktopRemoteConfig() { ServiceClock::shared().cancel(this); }

std::optional<std::string> DesktopRemoteConfig::configuredUrl(int argc, const char* const* argv) {
  std::optional<std::string> url;
  constexpr std::string_view kFlag = "--remote-config";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    // The flag as the last argument has no value to take; it fails the test below too and is
    // ignored.
    if (arg == kFlag && i + 1 < argc) {
      url = argv[++i];
    } else if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=') {
      // The flag is 15 characters long, so '=' sits at index 15 and the value starts at 16. The
      // size test keeps index 15 in range.
      url = std::string(arg.substr(kFlag.size() + 1));
    }
  }
  // An empty value on the command line still counts as given: "--remote-config=" keeps the
  // environment out and the result is nothing.
  if (!url) url = urlFromEnvironment();
  if (url->empty()) return std::nullopt;
  return url;
}

bool DesktopRemoteConfig::fetching() const { return fetchRun_ != 0 && fetchRun_ == currentRun(); }

void DesktopRemoteConfig::setDefaults(RemoteDefaults defaults) { defaults_ = std::move(defaults); }

void DesktopRemoteConfig::fetch(std::function<void(FetchStatus)> done) {
  const uint64_t run = currentRun();
  if (fetchRun_ != 0 && fetchRun_ != run) {
    // A fetch of a run that has ended: its callers are gone, and so is its polling.
    waiters_.clear();
    if (http_ && request_) http_->cancel(request_);
    request_ = 0;
    fetchRun_ = 0;
    pollRun_ = 0;
  }
  if (run == 0) {
    // The callback is dropped without being called.
    log::warning("Remote config: no runtime is running; the fetch is dropped");
    return;
  }
  waiters_.push_back(std::move(done));
  if (fetchRun_ != 0) return;  // joins the fetch under way
  fetchRun_ = run;
  if (behaviour_.url.empty()) {
    log::info("Remote config: no URL configured; the defaults hold");
    // Fails through the clock, so the callback does not run inside fetch().
    ServiceClock::shared().after(
        0.0, [this] { finish(FetchStatus::Failure); }, this);
    return;
  }
  // Read once per object and before the first request, so cached values cannot overwrite ones
  // activated later.
  if (!cacheLoaded_) loadCache();
  startRequest();
}

void DesktopRemoteConfig::startRequest() {
  if (!http_) http_ = std::make_unique<net::HttpClient>();
  request_ = http_->get(behaviour_.url, behaviour_.timeoutSeconds,
                        [this](const net::HttpResponse& response) { onResponse(response); });
  schedulePoll();
}

void DesktopRemoteConfig::schedulePoll() {
  // Keeps one poll booked per run. A waiter that starts a new fetch from its callback has booked
  // one already when pollRequest() comes to ask again.
  if (pollRun_ == fetchRun_) return;
  pollRun_ = fetchRun_;
  ServiceClock::shared().after(
      0.0, [this] { pollRequest(); }, this);
}

void DesktopRemoteConfig::pollRequest() {
  // Cleared first, or schedulePoll() would take this poll for one still to come and book no other.
  pollRun_ = 0;
  if (!http_ || !fetching()) return;
  if (onVirtualClock()) {
    settleNow();
    return;
  }
  http_->poll();
  // Still under way: look again next frame.
  if (fetching()) schedulePoll();
}

bool DesktopRemoteConfig::onVirtualClock() {
  Runtime* rt = Runtime::currentOrNull();
  return rt && rt->time().virtualClock();
}

// Virtual frames outrun any network, so the answer would land at a frame that depends on the
// machine, or after the run. Instead the fetch ends at its first poll: the frame waits in real
// time for the answer, bounded by the request's time-out (curl enforces it; the grace only
// guards against a transfer that overstays it).
void DesktopRemoteConfig::settleNow() {
  constexpr double kGraceSeconds = 1.0;
  const net::RequestId request = request_;
  // With the default time-out of 5 s the frame waits 6 s at most.
  if (http_->wait(request, behaviour_.timeoutSeconds + kGraceSeconds)) {
    http_->poll();
    return;
  }
  http_->cancel(request);
  net::HttpResponse overdue;
  overdue.outcome = net::HttpResponse::Outcome::TimedOut;
  // A made-up time-out takes the same path as a real one, so the waiters still get their failure.
  onResponse(overdue);
}

void DesktopRemoteConfig::onResponse(const net::HttpResponse& response) {
  // Cleared before finish(), whose callbacks may start a new fetch that stores its own request
  // here.
  request_ = 0;
  std::string problem;
  if (response.outcome == net::HttpResponse::Outcome::TimedOut) {
    problem = "no answer within " + std::to_string(behaviour_.timeoutSeconds) + " s";
  } else if (response.outcome == net::HttpResponse::Outcome::Failed) {
    problem = response.error;
  } else if (response.status != 200) {
    problem = "HTTP status " + std::to_string(response.status);
  } else if (std::optional<RemoteValues> values = parseRemoteValues(response.body)) {
    fetched_ = std::move(*values);
    fetchedPending_ = true;
    // Written while fetched_ is still full: a waiter may call activate() from its callback, which
    // empties it.
    saveCache();
    finish(FetchStatus::Success);
    return;
  } else {
    problem = "the answer is not a JSON object";
  }
  log::warning("Remote config: fetch from " + behaviour_.url + " failed (" + log::excerpt(problem) + ")");
  finish(FetchStatus::Failure);
}

void DesktopRemoteConfig::finish(FetchStatus status) {
  fetchRun_ = 0;
  // The list is moved out and the fetch marked as ended before any callback runs. A callback may
  // then call fetch() again, which starts a new request and adds to the fresh list, not to the one
  // being walked.
  auto waiting = std::move(waiters_);
  waiters_.clear();
  for (auto& done : waiting)
    if (done) done(status);
}

bool DesktopRemoteConfig::activate() {
  if (!fetchedPending_) return false;
  // Replaces the whole set and does not merge: a key missing from the new values falls back to its
  // default.
  active_ = std::move(fetched_);
  fetched_.clear();
  fetchedPending_ = false;
  return true;
}

RemoteValue DesktopRemoteConfig::getValue(const std::string& key) const {
  std::optional<nlohmann::json> fetched;
  if (auto it = active_.find(key); it != active_.end()) fetched = it->second;
  std::optional<RemoteDefault> fallback;
  // The first entry wins if a key appears twice in the defaults.
  auto d = std::find_if(defaults_.begin(), defaults_.end(), [&](const RemoteDefaultEntry& e) { return e.key == key; });
  if (d != defaults_.end()) fallback = d->value;
  return RemoteValue(std::move(fetched), std::move(fallback));
}

void DesktopRemoteConfig::loadCache() {
  // Set before reading, so a missing or damaged file is not tried again at the next fetch.
  cacheLoaded_ = true;
  const std::optional<std::string> text = storage::readText(cacheFile());
  if (!text) return;
  const std::optional<RemoteValues> doc = parseRemoteValues(*text);
  const nlohmann::json* url = nullptr;
  const nlohmann::json* values = nullptr;
  if (doc) {
    if (auto it = doc->find("url"); it != doc->end()) url = &it->second;
    if (auto it = doc->find("values"); it != doc->end() && it->second.is_object()) values = &it->second;
  }
  if (!url || !values) {
    log::warning("Remote config: ignoring a damaged cache file");
    return;
  }
  // A stored URL that is not a string compares as different, so its values are ignored as well.
  if (*url != behaviour_.url) return;  // values of another source do not apply here
  active_.clear();
  for (auto& [key, value] : values->items()) active_.emplace(key, value);
}

void DesktopRemoteConfig::saveCache() const {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : fetched_) values[key] = value;
  const nlohmann::json doc{{"url", behaviour_.url}, {"values", std::move(values)}};
  if (!storage::writeJsonAtomic(cacheFile(), doc, 1)) log::warning("Remote config: cannot write the cache file");
}

}  // namespace eng
