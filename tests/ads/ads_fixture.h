#pragma once
// A running engine on the virtual clock (0.1 s frames) with the first scene's scene manager and
// its shields, a private data folder, the registered remote defaults in force, a recording
// analytics service, a fresh desktop device and a desktop ad network whose mode each test picks.
#include <gtest/gtest.h>

#include <cmath>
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
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_ad_overlay.h"
#include "platform/services/desktop_device.h"
#include "screens/loading_shield.h"
#include "screens/scene_manager.h"
#include "services/ads.h"
#include "support/fake_services.h"
#include "support/test_world.h"

namespace adstest {

using eng::DesktopAdOverlay;
using Kelu::Ads;
using Kelu::RewardedVideoState;
using Events = std::vector<std::string>;

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.1f;
  static constexpr const char* kToast = "Video ads are not available. Please try again later";

  void SetUp() override {
    eng::log::setSink([](eng::log::Level, std::string_view) {});
    Kelu::GameManager::AnalyticsReady = true;
    social->initialized = true;
    network = MakeNetwork();
    eng::ServicesDef& services = world.services();
    services.analytics = analytics;
    services.social = social;
    services.device = device;
    services.ads = network;
    engine = &world.boot();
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
    world.end();
    Kelu::GameManager::AnalyticsReady = false;
    eng::log::setSink(nullptr);
  }

  // The network the game is made with; a fixture may stand in one of its own.
  virtual std::shared_ptr<eng::DesktopAdNetwork> MakeNetwork() { return std::make_shared<eng::DesktopAdNetwork>(); }

  // The network behaves as `mode` says (see DesktopAdNetwork::parseBehaviour).
  eng::DesktopAdNetwork& UseNetwork(std::string_view mode) {
    network->behaviour() = AdMode(mode);
    modeChosen_ = true;
    return *network;
  }
  // The network in `mode` (unless the test chose one), then Init at game time `at`.
  void Start(std::string_view mode = "fill", double at = 0.0) {
    if (!modeChosen_) UseNetwork(mode);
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
    for (const auto& call : analytics->calls) {
      if (call.rfind("event ", 0) != 0) continue;
      const std::string e = call.substr(6);
      if (e.rfind("ad_", 0) == 0 || e.rfind("fs_", 0) == 0) out.push_back(e);
    }
    return out;
  }

  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>();
  std::shared_ptr<eng::DesktopDevice> device = std::make_shared<eng::DesktopDevice>();
  std::shared_ptr<eng::DesktopAdNetwork> network;
  TestWorld world{"zandor-ads"};
  eng::Engine* engine = nullptr;
  Ads* ads = nullptr;
  std::vector<std::pair<std::string, RewardedVideoState>> answers;

 private:
  bool modeChosen_ = false;
};

}  // namespace adstest
