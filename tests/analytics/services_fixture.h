#pragma once
// A fixture that gives each test the engine on the virtual clock with the outside services it
// describes (Describe; the rest are the desktop ones), its own data directory and captured log
// lines. The stand-ins for the services are in support/fake_services.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/game_manager.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/analytics_log.h"
#include "support/fake_services.h"
#include "support/test_world.h"

class ServicesTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      logLines.push_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
    Kelu::GameManager::OnPurchasesInitRequested = nullptr;
    Kelu::GameManager::AnalyticsReady = false;
    Describe(world.services());
    world.boot();
  }

  void TearDown() override {
    world.end();
    Kelu::GameManager::OnPurchasesInitRequested = nullptr;
    Kelu::GameManager::AnalyticsReady = false;
    eng::log::setSink(nullptr);
  }

  // The services the fixture's tests run with, before the engine is made.
  virtual void Describe(eng::ServicesDef&) {}

  eng::Runtime& rt() { return world.rt(); }
  const std::filesystem::path& dataDir() const { return world.dataDir(); }

  void frames(int n) { world.frames(n, kFrame); }
  // Runs frames until `done` holds (at most `limit` frames); false when it never did.
  template <class Pred>
  bool framesUntil(Pred done, long limit = 1000000) {
    for (long i = 0; i < limit && !done(); ++i) world.frame(kFrame);
    return done();
  }

  // The lines of analytics.jsonl, parsed.
  std::vector<nlohmann::json> analyticsLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataDir() / eng::analytics_log::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  int logCount(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : logLines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  TestWorld world{"zandor-services"};
  std::vector<std::string> logLines;
};
