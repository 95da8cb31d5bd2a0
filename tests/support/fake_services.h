#pragma once
// Stand-ins for the outside services that a test describes into its world (support/test_world.h)
// and then reads or steers: analytics and the social network that record what they are sent, a
// remote configuration whose fetches end when the test says, and desktop ad networks by mode.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics_service.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/social_service.h"

// Records every call as a line of text: "event NAME", "event NAME k=v", "property NAME=VALUE",
// "user_id ID", "collection on". Dependency checks wait until the test answers them.
class RecordingAnalytics : public eng::AnalyticsService {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void(eng::DependencyStatus)>> checks;
  bool throwOnSend = false;
  std::function<void(const std::string&)> onCall;  // sees each call as it happens

  void checkDependencies(std::function<void(eng::DependencyStatus)> done) override {
    checks.push_back(std::move(done));
  }
  void setCollectionEnabled(bool enabled) override { record(enabled ? "collection on" : "collection off"); }
  void setUserProperty(const std::string& name, const std::string& value) override {
    record("property " + name + "=" + value);
  }
  void setUserId(const std::string& id) override { record("user_id " + id); }
  void logEvent(const std::string& name) override {
    if (throwOnSend) throw std::runtime_error("send refused: " + name);
    record("event " + name);
  }
  void logEvent(const std::string& name, std::span<const eng::AnalyticsParameter> parameters) override {
    if (throwOnSend) throw std::runtime_error("send refused: " + name);
    std::string line = "event " + name;
    for (const auto& p : parameters) line += " " + p.name + "=" + p.value;
    record(line);
  }

 private:
  void record(const std::string& line) {
    calls.push_back(line);
    if (onCall) onCall(line);
  }
};

class RecordingSocial : public eng::SocialService {
 public:
  struct Sent {
    std::string name;
    std::optional<float> value;
    std::optional<eng::AppEventParameters> parameters;
    bool operator==(const Sent&) const = default;
  };
  bool initialized = false;
  int inits = 0;
  std::vector<Sent> sent;

  void init() override { ++inits; }
  bool isInitialized() const override { return initialized; }
  void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const eng::AppEventParameters* parameters) override {
    sent.push_back({name, valueToSum, parameters ? std::optional(*parameters) : std::nullopt});
  }
};

// A remote configuration whose fetch ends when the test says so, with the values it chose.
class ScriptedRemoteConfig : public eng::RemoteConfigService {
 public:
  eng::RemoteDefaults defaults;
  eng::RemoteValues toFetch;  // what a successful fetch brings
  std::vector<std::function<void(eng::FetchStatus)>> fetches;
  int activations = 0;

  void setDefaults(eng::RemoteDefaults d) override { defaults = std::move(d); }
  void fetch(std::function<void(eng::FetchStatus)> done) override { fetches.push_back(std::move(done)); }
  bool activate() override {
    ++activations;
    if (!fetched) return false;
    active = std::move(*fetched);
    fetched.reset();
    return true;
  }
  eng::RemoteValue getValue(const std::string& key) const override {
    std::optional<nlohmann::json> value;
    if (auto it = active.find(key); it != active.end()) value = it->second;
    std::optional<eng::RemoteDefault> fallback;
    for (const auto& d : defaults)
      if (d.key == key) fallback = d.value;
    return eng::RemoteValue(value, fallback);
  }
  // Values that arrive as if a fetch had just succeeded.
  void bring(eng::RemoteValues values) { fetched = std::move(values); }
  // Ends the oldest fetch; a success brings `toFetch`.
  void finish(eng::FetchStatus status) {
    if (status == eng::FetchStatus::Success) fetched = toFetch;
    auto done = std::move(fetches.front());
    fetches.erase(fetches.begin());
    done(status);
  }

 private:
  std::optional<eng::RemoteValues> fetched;
  eng::RemoteValues active;
};

// The behaviour of a desktop ad network in `mode` (see DesktopAdNetwork::parseBehaviour).
inline eng::DesktopAdNetwork::Behaviour AdMode(std::string_view mode) {
  auto behaviour = eng::DesktopAdNetwork::parseBehaviour(mode);
  EXPECT_TRUE(behaviour) << mode;
  return behaviour.value_or(eng::DesktopAdNetwork::Behaviour{});
}
