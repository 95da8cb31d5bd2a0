#pragma once
// A fresh data directory and engine per test. Restart() ends the engine (as quitting the app
// does) and starts a new one on the same files, so a test can check what survives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/event_manager.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/storage/file_writer.h"
#include "support/test_world.h"

class DataTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    root_ = world_.folder().path();
    dataDir_ = root_ / "data";
    assetDir_ = root_ / "assets";
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(assetDir_);
    world_.services().dataDirectory = dataDir_;
    if (backgroundWrites_) world_.services().files = std::make_shared<eng::storage::FileWriter>();
    // Only what the game says counts: the engine's own start-up lines are not the test's.
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info && !booting_) warnings_.emplace_back(line);
    });
    // A small catalogue of our own, so that the rules are checked against known content.
    WriteCatalogue(R"({
      "characterSkins": [
        {"id": "blade", "price": 0,   "image": "b", "levelToUnlock": 0, "order": 2},
        {"id": "basic", "price": 0,   "image": "a", "levelToUnlock": 1, "order": 1},
        {"id": "saw",   "price": 100, "image": "s", "levelToUnlock": 0, "order": 3},
        {"id": "star",  "price": 0,   "image": "t", "levelToUnlock": 4, "order": 4}
      ],
      "fruits": [
        {"id": "lemon", "price": 0,  "image": "l", "levelToUnlock": 3, "order": 3},
        {"id": "apple", "price": 0,  "image": "p", "levelToUnlock": 0, "order": 1},
        {"id": "kiwi",  "price": -1, "image": "k", "levelToUnlock": 1, "order": 2},
        {"id": "plum",  "price": 50, "image": "u", "levelToUnlock": 0, "order": 4}
      ]})");
    Start();
  }

  void TearDown() override {
    world_.end();
    eng::log::setSink(nullptr);
  }

  // Takes effect for the next runtime: the catalogue is read once, when the shop manager wakes.
  void WriteCatalogue(const std::string& json) { std::ofstream(assetDir_ / "ShopData.json") << json; }
  void UseShippedCatalogue() { useShipped_ = true; }

  void Start() {
    booting_ = true;
    world_.boot();
    booting_ = false;
    if (!useShipped_) rt().resources().setAssetRoot(assetDir_);
  }
  void Restart() {
    world_.end();
    Start();
  }
  void Frame(int count = 1) { world_.frames(count, kFrame); }
  eng::Runtime& rt() { return world_.rt(); }

  std::filesystem::path SaveFile() const { return dataDir_ / "save.dat"; }
  std::filesystem::path BadFile() const { return dataDir_ / "save.dat.bad"; }

  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  std::size_t PendingEvents() { return Kelu::EventManager::Instance()->PendingCount(); }

  std::filesystem::path root_, dataDir_, assetDir_;
  std::vector<std::string> warnings_;
  // Set before SetUp: the game's own background writer instead of writes at once.
  bool backgroundWrites_ = false;

 private:
  TestWorld world_{"zandor-data"};
  bool useShipped_ = false;
  bool booting_ = false;
};
