#pragma once
// The shops on a real play field: the first scene with the scene manager, the gameplay scene
// opened through it (a short level of plain pipes), and both shop assets from the game's own
// builder. Home and the coin HUD, which every level start asks for, are empty screens here.
// Frames run at 60 Hz on the virtual clock; rewarded videos are answered by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/templates/level_templates.h"
#include "core/event_manager.h"
#include "data/profile.h"
#include "data/shop_manager.h"
#include "gameplay/asset_manager.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene_builder.h"
#include "platform/host/common/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "screens/scene.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"
#include "services/sound_manager.h"
#include "shop/shop_item_view.h"
#include "shop/shop_scene_builder.h"
#include "shop/ui_shop.h"
#include "support/test_world.h"

namespace shoptest {

using Kelu::SceneID;
using Kelu::SceneManager;
using Kelu::ShopItemView;
using Kelu::UIShop;

class ShopScreenTest : public ::testing::Test {
 protected:
  ShopScreenTest() {
    Kelu::GameManager::AnalyticsReady = false;  // events stay queued where the test reads them

    engine.setScreenSize(1080, 1920);
    Kelu::RegisterLevelTemplates(rt().resources());
    Kelu::ConfigureLayerMatrix(engine.physics());
    eng::Scenes& scenes = rt().scenes();
    scenes.registerScene("GameManager", [](eng::Scene&) { SceneManager::CreateDefault(); });
    scenes.registerScene("Gameplay", Kelu::BuildGameplayScene);
    scenes.registerScene("SlicerShop", Kelu::BuildShopScene);
    scenes.registerScene("FruitShop", Kelu::BuildShopScene);
    for (const char* name : {"Home", "GlobalUI"})
      scenes.registerScene(name, [name](eng::Scene&) {
        eng::Object* root = eng::Object::create(name);
        root->addComponent<eng::Canvas>();
        root->addComponent<Kelu::Scene>();
      });
    scenes.loadNow("GameManager");
    manager = SceneManager::Instance();
    Kelu::EventManager::Instance();
    Kelu::Profile::Instance();

    auto list = std::make_shared<Kelu::PatternList>();
    auto pattern = std::make_shared<Kelu::PatternData>();
    pattern->pipes.assign(6, Kelu::PipeData{0.5f, Kelu::ObstacleType::None, false});
    list->patterns.push_back(pattern);
    Kelu::AssetManager::Instance()->patterns = list;

    manager->OpenScene(SceneID::Gameplay);
    Settle();
    Frames(30);  // the splash fades away once the level is built
  }

  eng::Runtime& rt() { return engine.runtime(); }
  Kelu::Profile& Player() { return *Kelu::Profile::Instance(); }
  static Kelu::Gameplay* Play() { return Kelu::Gameplay::Instance(); }

  void Frame() { engine.frame(1.f / 60.f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the manager has nothing in progress or queued.
  void Settle() {
    Frame();
    for (int i = 0; i < 300 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++i) Frame();
    ASSERT_EQ(manager->CurrentAction(), nullptr) << "a screen request never ended";
    Frame();
  }

  // Opens a shop as the home screen does and waits until it is up.
  UIShop* Open(SceneID id, UIShop::Items items) {
    manager->OpenScene(id, std::move(items), Kelu::SceneOpenType::Additive);
    Settle();
    return Shop(id);
  }
  UIShop* OpenSlicers() {
    return Open(SceneID::SlicerShop, Catalogue(Kelu::ShopManager::Instance()->CharacterSkins()));
  }
  UIShop* OpenFruits() { return Open(SceneID::FruitShop, Catalogue(Kelu::ShopManager::Instance()->Fruits())); }
  template <class List>
  static UIShop::Items Catalogue(const List& list) {
    UIShop::Items items;
    for (const auto& item : list) items.push_back(&item);
    return items;
  }

  UIShop* Shop(SceneID id) const { return dynamic_cast<UIShop*>(manager->GetLoadedScene(id)); }
  bool Shown(SceneID id) const {
    for (const auto& scene : manager->VisibleScenes())
      if (scene && scene->id() == id) return true;
    return false;
  }

  // Presses and releases a finger on the middle of a node, as a player does.
  void Tap(eng::Object& node) {
    const glm::vec2 at = eng::RectNode::of(node).screenRect().center();
    rt().input().touchDown(0, at);
    Frame();
    rt().input().touchUp(0, at);
    Frame();
  }
  void Tap(ShopItemView& view) { Tap(view.gameObject()); }

  // Rewarded videos asked for by a cell wait here for the test's answer.
  struct VideoAsk {
    std::string place;
    Kelu::Ads::RewardedVideoCallback answer;
  };
  void AnswerVideosMyself(UIShop& shop) {
    for (auto& view : shop.itemViews)
      view->videoRequest = [this](const std::string& place, Kelu::Ads::RewardedVideoCallback answer) {
        asks.push_back({place, std::move(answer)});
      };
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    if (const Kelu::Analytics* analytics = Kelu::Analytics::Instance())
      for (const auto& e : analytics->primaryEvents) names.push_back(e.name);
    return names;
  }
  void ClearEvents() { Kelu::Analytics::Instance()->primaryEvents.clear(); }
  bool SoundPlayed(const std::string& key) { return Kelu::SoundManager::Instance()->Dict().count(key) > 0; }

  static bool Visible(const eng::Ref<eng::Object>& node) { return node && node->activeSelf(); }
  static bool Visible(const eng::Ref<eng::Text>& text) { return text && text->gameObject().activeSelf(); }

  TestWorld world{"zandor-shop"};
  eng::Engine& engine = Boot();
  SceneManager* manager = nullptr;
  std::vector<VideoAsk> asks;

 private:
  eng::Engine& Boot() {
    world.options.seed = 7;
    return world.boot();
  }
};

}  // namespace shoptest
