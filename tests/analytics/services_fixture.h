#pragma once
// Fakes of the outside services and a fixture that gives each test a runtime on the virtual
// clock, its own data directory and captured log lines, and puts the desktop services back after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/game_manager.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/analytics_log.h"
#include "platform/services/services.h"
#include "platform/storage/data_directory.h"

// Records every call as a line of text: "event NAME", "event NAME k=v", "property NAME=VALUE",
// "user_id ID", "collection on". Dependency checks wait until the test answers them.
class RecordingAnalytics : public eng::AnalyticsService {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void(eng::DependencyStatus)>> checks;
  bool throwOnSend = false;
  std::function<void(const std::string&)> onCall;  // sees each call as it happens

  void checkDependencies(std::function<void(eng::DependencyStatus)> done) override { checks.push_back(std::move(done)); }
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

class ServicesTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zandor-services-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    eng::storage::DataDirectory::setOverride(dir_);
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      logLines.push_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
    Kelu::GameManager::OnPurchasesInitRequested = nullptr;
    Kelu::GameManager::AnalyticsReady = false;
  }

  void TearDown() override {
    eng::Services::setAnalytics(nullptr);
    eng::Services::setSocial(nullptr);
    eng::Services::setRemoteConfig(nullptr);
    Kelu::GameManager::OnPurchasesInitRequested = nullptr;
    Kelu::GameManager::AnalyticsReady = false;
    eng::log::setSink(nullptr);
    eng::storage::DataDirectory::setOverride(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kFrame);
  }
  // Runs frames until `done` holds (at most `limit` frames); false when it never did.
  template <class Pred>
  bool framesUntil(Pred done, long limit = 1000000) {
    for (long i = 0; i < limit && !done(); ++i) rt.frame(kFrame);
    return done();
  }

  // The lines of analytics.jsonl, parsed.
  std::vector<nlohmann::json> analyticsLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir_ / eng::analytics_log::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  int logCount(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : logLines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  eng::Runtime rt;
  std::filesystem::path dir_;
  std::vector<std::string> logLines;
};
