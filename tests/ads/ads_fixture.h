#pragma once
// A running engine on the virtual clock (0.1 s frames) with the first scene's scene manager and
// its shields, a private data folder, the registered remote defaults in force, a recording
// analytics service, a fresh desktop device and a desktop ad network in a mode each test picks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/config.h"
#include "data/profile.h"
#include "data/statistics.h"
#include "gameplay/game_manager.h"
#include "platform/base/log.h"
#include "platform/host/common/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/ad_service.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/services/desktop_device.h"
#include "platform/services/services.h"
#include "platform/storage/data_directory.h"
#include "screens/loading_shield.h"
#include "screens/scene_manager.h"
#include "services/ads.h"

namespace adstest {

using Kelu::Ads;
using eng::DesktopAdOverlay;
using Kelu::RewardedVideoState;
using Events = std::vector<std::string>;

// Events as "name" or "name place=value".
class RecordingAnalytics : public eng::AnalyticsService {
 public:
  Events events;
  void checkDependencies(std::function<void(eng::DependencyStatus)>) override {}
  void setCollectionEnabled(bool) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
  void setUserId(const std::string&) override {}
  void logEvent(const std::string& name) override { events.push_back(name); }
  void logEvent(const std::string& name, std::span<const eng::AnalyticsParameter> parameters) override {
    std::string line = name;
    for (const auto& p : parameters) line += " " + p.name + "=" + p.value;
    events.push_back(line);
  }
};

class SilentSocial : public eng::SocialService {
 public:
  void init() override {}
  bool isInitialized() const override { return true; }
  void logAppEvent(const std::string&, std::optional<float>, const eng::AppEventParameters*) override {}
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.1f;
  static constexpr const char* kToast = "Video ads are not available. Please try again later";

  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zandor-ads-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    eng::storage::DataDirectory::setOverride(dir_);
    eng::log::setSink([](eng::log::Level, std::string_view) {});
    eng::Services::setAnalytics(analytics);
    eng::Services::setSocial(std::make_shared<SilentSocial>());
    eng::Platform::setDevice(device);
    Kelu::GameManager::AnalyticsReady = true;

    engine = std::make_unique<eng::Engine>();
    eng::Scenes& scenes = engine->runtime().scenes();
    scenes.registerScene("GameManager", [](eng::Scene&) { Kelu::SceneManager::CreateDefault(); });
    scenes.loadNow("GameManager");
    // The values once the remote configuration has settled without remote values.
    Kelu::Config* config = Kelu::Config::Instance();
    config->InterstitialCappingTime = 60.f;
    config->FirstInterstitialCappingTime = 60.f;
    config->InterstitialRewardedVideoCappingTime = 30.f;
    config->GamesForInterstitial = 10;
    config->InterstitialAsRewadedVideo = false;
  }

  void TearDown() override {
    engine.reset();
    eng::AdNetwork::set(nullptr);
    eng::Platform::setDevice(nullptr);
    eng::Services::setAnalytics(nullptr);
    eng::Services::setSocial(nullptr);
    Kelu::GameManager::AnalyticsReady = false;
    eng::log::setSink(nullptr);
    eng::storage::DataDirectory::setOverride(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Installs the network in `mode` (see DesktopAdNetwork::parseBehaviour).
  eng::DesktopAdNetwork& UseNetwork(std::string_view mode) {
    auto behaviour = eng::DesktopAdNetwork::parseBehaviour(mode);
    EXPECT_TRUE(behaviour) << mode;
    network = std::make_shared<eng::DesktopAdNetwork>(behaviour.value_or(eng::DesktopAdNetwork::Behaviour{}));
    eng::AdNetwork::set(network);
    return *network;
  }
  // The network in `mode`, then Init at game time `at`.
  void Start(std::string_view mode = "fill", double at = 0.0) {
    if (!network) UseNetwork(mode);
    RunTo(at);
    ads = Ads::Instance();
    ads->Init("4e7b1f0c");
  }

  double Now() { return engine->runtime().time().time(); }
  void Frame() { engine->frame(kStep); }
  void Run(double seconds) {
    for (long i = std::lround(seconds / kStep); i > 0; --i) Frame();
  }
  void RunTo(double time) {
    while (Now() < time - 1e-6) Frame();
  }
  void SetPlays(int plays) { Kelu::Statistics::Instance()->SetPlayCount(plays); }

  // A rewarded request whose answer is recorded with its place.
  void Request(const std::string& place) {
    ads->ShowRewardedVideo(place, [this, place](RewardedVideoState s) { answers.emplace_back(place, s); });
  }
  // The interstitial request a screen makes once play has ended.
  void RequestInterstitial() {
    ads->SetInterstitialAllowed(true);
    ads->ShowInterstitial();
  }

  DesktopAdOverlay* Overlay() { return DesktopAdOverlay::ensure(); }
  bool ShieldUp() {
    Kelu::LoadingShield* shield = Kelu::SceneManager::Instance()->loadingShield.get();
    return shield && shield->gameObject().activeSelf();
  }
  // The ad events of the run, without the others.
  Events AdEvents() const {
    Events out;
    for (const auto& e : analytics->events)
      if (e.rfind("ad_", 0) == 0 || e.rfind("fs_", 0) == 0) out.push_back(e);
    return out;
  }

  std::filesystem::path dir_;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<eng::DesktopDevice> device = std::make_shared<eng::DesktopDevice>();
  std::shared_ptr<eng::DesktopAdNetwork> network;
  std::unique_ptr<eng::Engine> engine;
  Ads* ads = nullptr;
  std::vector<std::pair<std::string, RewardedVideoState>> answers;
};

}  // namespace adstest
