#pragma once
// The level-complete and revive screens with the real scene manager on the virtual clock: the
// first scene with the manager and its shields, a bare gameplay scene (the real controller without
// a play field) counted at every build, plain home and coin HUD screens, and the two screens from
// their real builders. Their ad requests are answered by the test (FakeAds), or with fakeAds off
// by the real ad manager over the world's desktop ad network in the test's mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/templates/level_templates.h"
#include "core/event_manager.h"
#include "data/config.h"
#include "data/profile.h"
#include "data/shop_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene.h"
#include "platform/host/common/engine.h"
#include "platform/scene/find.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "screens/complete/complete_scene_builder.h"
#include "screens/complete/ui_complete.h"
#include "screens/loading_shield.h"
#include "screens/revive/revive_scene_builder.h"
#include "screens/revive/ui_revive.h"
#include "screens/scene_manager.h"
#include "services/mini_xpromo_manager.h"
#include "support/test_world.h"

namespace screentest {

using Kelu::RewardedVideoState;
using Kelu::SceneID;
using Kelu::SceneManager;

// Stands in for the ad network: records the requests and answers a rewarded video when told.
struct FakeAds {
  std::vector<std::string> places;
  std::optional<Kelu::Ads::RewardedVideoCallback> pending;
  int interstitials = 0;

  void Rewarded(const std::string& place, Kelu::Ads::RewardedVideoCallback callback) {
    places.push_back(place);
    pending = std::move(callback);
  }
  void Answer(RewardedVideoState state) {
    ASSERT_TRUE(pending) << "no rewarded video was asked for";
    auto callback = std::move(*pending);
    pending.reset();
    callback(state);
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.f / 64.f;

  ScreenTest() {
    world.services().ads = network;
    world.boot().setScreenSize(1080, 1920);
    Kelu::RegisterLevelTemplates(rt().resources());

    eng::Scenes& scenes = rt().scenes();
    scenes.registerScene("GameManager", [](eng::Scene&) { SceneManager::CreateDefault(); });
    scenes.registerScene("Gameplay", [this](eng::Scene&) {
      ++gameplayBuilds;
      shieldUpAtBuild.push_back(LoadingShown());
      eng::Object* root = eng::Object::create("GameplayRoot");
      root->addComponent<Kelu::GameplayScene>();
      root->addComponent<Kelu::Gameplay>();
    });
    for (const char* name : {"Home", "GlobalUI"})
      scenes.registerScene(name, [name](eng::Scene&) { eng::Object::create(name)->addComponent<Kelu::Scene>(); });
    scenes.registerScene("Complete", [this](eng::Scene& s) {
      Kelu::BuildCompleteScene(s);
      Kelu::UIComplete* screen = eng::findObjectOfType<Kelu::UIComplete>();
      if (promoPlays) PreparePromotion();
      if (!fakeAds) return;
      screen->ads.rewardedVideo = [this](const std::string& p, Kelu::Ads::RewardedVideoCallback c) {
        ads.Rewarded(p, std::move(c));
      };
      screen->ads.interstitial = [this] { ++ads.interstitials; };
    });
    scenes.registerScene("Revive", [this](eng::Scene& s) {
      Kelu::BuildReviveScene(s);
      Kelu::UIRevive* screen = eng::findObjectOfType<Kelu::UIRevive>();
      if (!fakeAds) return;
      screen->rewardedVideo = [this](const std::string& p, Kelu::Ads::RewardedVideoCallback c) {
        ads.Rewarded(p, std::move(c));
      };
      screen->interstitial = [this] { ++ads.interstitials; };
    });
    scenes.loadNow("GameManager");
    manager = SceneManager::Instance();
    Kelu::EventManager::Instance();
    Kelu::ShopManager::Instance();
    profile = Kelu::Profile::Instance();
    config = Kelu::Config::Instance();
  }

  // A promotion video ready to play, as the promotion manager has it once switched on.
  static void PreparePromotion() {
    Kelu::MiniXPromoManager* promotion = Kelu::MiniXPromoManager::Instance();
    promotion->forceEnabled = true;
    auto item = std::make_shared<Kelu::MiniXPromoItem>();
    item->id = "promo";
    promotion->SetShowingOne(item);
    promotion->videoState = Kelu::MiniXPromoManager::VideoState::Prepared;
  }

  eng::Runtime& rt() { return world.rt(); }
  double Now() { return rt().time().time(); }
  void Frame() { world.frame(kStep); }
  void RunFor(double seconds) { RunUntil(Now() + seconds); }
  // Frames until the game clock has reached `t` (or passed it by less than a frame).
  void RunUntil(double t) {
    while (Now() + kStep * 0.5 < t) Frame();
  }
  void Settle() {
    for (int i = 0; i < 600 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++i) Frame();
    ASSERT_EQ(manager->CurrentAction(), nullptr) << "a request never ended";
  }

  // Waits out a screen's exit (at most 0.5 s), the loading shield's fade (0.5 s) whose end asks
  // for the reload, and the reload itself.
  void SettleReload() {
    RunFor(1.2);
    Settle();
  }

  // The gameplay scene built and playing, as after the start-up.
  Kelu::Gameplay* StartLevel() {
    manager->OpenScene(SceneID::Gameplay);
    Settle();
    return Kelu::Gameplay::Instance();
  }

  // Opens a screen and runs until it is loaded; returns the time its Init ran.
  template <class T>
  T* Open(SceneID id) {
    manager->OpenScene(id);
    for (int i = 0; i < 60 && !manager->GetLoadedScene(id); ++i) Frame();
    opened = Now();
    return dynamic_cast<T*>(manager->GetLoadedScene(id));
  }

  bool Visible(SceneID id) const {
    for (const auto& s : manager->VisibleScenes())
      if (s && s->id() == id) return true;
    return false;
  }
  bool LoadingShown() const {
    const SceneManager* m = SceneManager::Instance();
    return m && m->loadingShield && m->loadingShield->gameObject().activeSelf();
  }
  static bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static std::string TextOf(const eng::Text* t) { return t ? t->text() : "<none>"; }

  // A finger down and up on the middle of a control.
  void Tap(const eng::Component& control) {
    const eng::UiRect r = eng::RectNode::of(const_cast<eng::Object&>(control.gameObject())).screenRect();
    const glm::vec2 at = r.center();
    rt().input().touchDown(0, at);
    Frame();
    rt().input().touchUp(0, at);
    Frame();
  }

  std::shared_ptr<eng::DesktopAdNetwork> network = std::make_shared<eng::DesktopAdNetwork>();
  TestWorld world{"zandor-complete"};
  SceneManager* manager = nullptr;
  Kelu::Profile* profile = nullptr;
  Kelu::Config* config = nullptr;
  FakeAds ads;
  bool promoPlays = false;
  bool fakeAds = true;
  int gameplayBuilds = 0;
  std::vector<bool> shieldUpAtBuild;
  double opened = 0.;
};

}  // namespace screentest
