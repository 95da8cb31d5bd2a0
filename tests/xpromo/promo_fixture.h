#pragma once
// The cross-promotion manager switched on in a fresh world of its own: the configuration and the
// videos served by a local HTTP server, a device that knows which apps are installed and records
// the links it opens, and (where a test asks) embedded resources of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/local_http_server.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/storage/key_value_store.h"
#include "services/mini_xpromo_manager.h"
#include "support/test_world.h"

namespace promotest {

namespace fs = std::filesystem;
using Kelu::MiniXPromoManager;
using State = MiniXPromoManager::State;
using VideoState = MiniXPromoManager::VideoState;

class PromoDevice : public eng::DeviceService {
 public:
  std::set<std::string> installed;
  std::vector<std::string> urls;
  std::shared_ptr<eng::UtilityPlugin> createUtilityPlugin() override { return nullptr; }
  void vibrate() override {}
  bool isAppInstalled(const std::string& bundleId) override { return installed.count(bundleId) != 0; }
  void showToast(const std::string&) override {}
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void quitApp() override {}
  std::string uniqueDeviceId() override { return "device"; }
};

// One entry of a configuration, as the server would write it.
struct Entry {
  std::string id;
  std::string file;
  std::string url;  // a path on the test's server ("/a.mp4"), or empty: an embedded video
  int version = 1;
  int priority = 1;
  std::string packageName;
};

class PromoTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.f / 60.f;

  PromoTest() {
    world.services().device = device;
    Fresh();
  }

  // A new run on empty files: no cache, no stored version.
  void Fresh() {
    world.end();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(world.folder().path(), ignored)) fs::remove_all(entry, ignored);
    world.boot();
    manager = MiniXPromoManager::Instance();
    manager->forceEnabled = true;
  }

  // Embedded resources from a folder of the test's own (the embedded configuration and videos).
  fs::path UseOwnAssets() {
    const fs::path root = world.folder() / "assets";
    fs::create_directories(root / "XPromo" / "Mini");
    rt().resources().setAssetRoot(root);
    return root;
  }

  eng::Runtime& rt() { return world.rt(); }
  fs::path Data() const { return world.dataDir(); }
  fs::path Cache() const { return world.dataDir() / "MiniXPromo"; }
  eng::storage::KeyValueStore& Store() { return rt().services().preferences(); }
  std::optional<int> StoredVersion() {
    if (!Store().hasKey(MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION)) return std::nullopt;
    return Store().getInt(MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION);
  }

  void Frame() { world.frame(kStep); }
  void RunFor(double seconds) {
    const double until = rt().time().time() + seconds;
    while (rt().time().time() + kStep * 0.5 < until) Frame();
  }
  // Frames until no download or search is under way.
  void Settle() {
    for (int i = 0; i < 600 && (rt().routineCount() > 0 || manager->state == State::Finding); ++i) Frame();
    ASSERT_EQ(rt().routineCount(), 0) << "a routine never ended";
  }

  std::string Json(const std::vector<Entry>& entries) const {
    nlohmann::json items = nlohmann::json::array();
    for (const Entry& e : entries)
      items.push_back({{"id", e.id},
                       {"packageName", e.packageName.empty() ? "com.other." + e.id : e.packageName},
                       {"storeUrl", "https://store.example/" + e.id},
                       {"file", e.file},
                       {"url", e.url.empty() ? "" : server.url(e.url)},
                       {"title", "Play " + e.id},
                       {"incentiveText", "Free coins in " + e.id},
                       {"version", e.version},
                       {"priority", e.priority}});
    return nlohmann::json{{"items", items}}.dump();
  }
  // Serves a configuration at "/config" and returns its address.
  std::string Serve(const std::vector<Entry>& entries) {
    server.route("/config", {200, Json(entries)});
    return server.url("/config");
  }

  static void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::optional<std::string> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The shown item's id, or "<none>".
  std::string Showable() const {
    const auto item = manager->ShowableOne();
    return item ? item->id : "<none>";
  }

  std::shared_ptr<PromoDevice> device = std::make_shared<PromoDevice>();
  LocalHttpServer server;
  TestWorld world{"zandor-xpromo"};
  MiniXPromoManager* manager = nullptr;
};

}  // namespace promotest
