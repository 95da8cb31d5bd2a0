#pragma once
// The home screen and the coin HUD as the game runs them: an engine on a 1080 x 1920 screen, a
// first scene with the services and the scene manager, the real gameplay scene on plain pipes,
// and stand-ins for the screens the home screen opens (shops, settings, rating, exit), which
// record what they receive. Frames are 0.05 s on the virtual clock; the data folder is private
// to each test and links go to a recording device.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/level_templates.h"
#include "core/event_manager.h"
#include "data/profile.h"
#include "data/shop_data.h"
#include "data/shop_manager.h"
#include "data/statistics.h"
#include "gameplay/asset_manager.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene_builder.h"
#include "gameplay/level_assets.h"
#include "platform/host/common/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "screens/coin_hud/global_ui_scene_builder.h"
#include "screens/coin_hud/ui_global.h"
#include "screens/home/home_scene_builder.h"
#include "screens/home/ui_home.h"
#include "screens/popup.h"
#include "screens/scene.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"
#include "support/test_world.h"

namespace hometest {

using Kelu::SceneID;
using Kelu::SceneManager;
using Kelu::UIGlobal;
using Kelu::UIHome;

// Records the links the game asks the device to open.
class RecordingDevice : public eng::DeviceService {
 public:
  std::vector<std::string> urls;
  std::shared_ptr<eng::UtilityPlugin> createUtilityPlugin() override { return nullptr; }
  void vibrate() override {}
  bool isAppInstalled(const std::string&) override { return false; }
  void showToast(const std::string&) override {}
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void quitApp() override {}
  std::string uniqueDeviceId() override { return "test-device"; }
};

// A screen the home screen opens, standing in for the real one.
template <class Base>
class StandIn : public Base {
 public:
  std::any data;
  int inits = 0;
  int backs = 0;
  void Init(const std::any& d) override {
    data = d;
    ++inits;
  }
  void OnBackButtonPressed() override { ++backs; }
};
using SceneStandIn = StandIn<Kelu::Scene>;
using PopupStandIn = StandIn<Kelu::Popup>;

struct Item {
  const char* id;
  int price;
  int levelToUnlock;
};

// Ids of the shipped catalogue, so that the play field finds their art; prices and levels are
// the test's own. "ring" and "apple" are the free starting items.
inline const std::vector<Item> kSkins = {{"ring", 0, 0}, {"saw", 100, 0}, {"gear", 200, 0}, {"diamond", 300, 0}};
inline const std::vector<Item> kFruits = {{"apple", 0, 0}, {"watermelon", 0, 5}, {"strawberry", 0, 6}};

// The badge of a shop button: shown, and its number.
struct BadgeState {
  bool shown;
  std::string number;
};

class HomeTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.05f;

  HomeTest() {
    Kelu::GameManager::AnalyticsReady = false;  // events stay in the analytics queue to be read
    engine.setScreenSize(1080, 1920);
    Kelu::RegisterLevelTemplates(rt().resources());
    Kelu::ConfigureLayerMatrix(engine.physics());

    eng::Scenes& scenes = rt().scenes();
    scenes.registerScene("GameManager", [this](eng::Scene&) { BuildServices(); });
    scenes.registerScene("Gameplay", Kelu::BuildGameplayScene);
    scenes.registerScene("Home", Kelu::BuildHomeScene);
    scenes.registerScene("GlobalUI", Kelu::BuildGlobalUIScene);
    for (const char* name : {"SlicerShop", "FruitShop"})
      scenes.registerScene(name, [](eng::Scene&) { eng::Object::create("StandIn")->addComponent<SceneStandIn>(); });
    for (const char* name : {"Settings", "Rate", "Exit"})
      scenes.registerScene(name, [](eng::Scene&) { eng::Object::create("StandIn")->addComponent<PopupStandIn>(); });
  }

  eng::Runtime& rt() { return engine.runtime(); }

  // The first scene: services and the manager; `prepare` then sets up the player.
  void StartServices(const std::function<void(Kelu::Profile&)>& prepare = nullptr) {
    rt().scenes().loadNow("GameManager");
    manager = SceneManager::Instance();
    profile = Kelu::Profile::Instance();
    Kelu::Statistics::Instance()->SetRatingRequestShown(true);  // no rating popup over the home screen
    if (prepare) prepare(*profile);
    settle();
  }

  // The game's start: the play field, the home screen and the HUD, all settled.
  void StartGame(const std::function<void(Kelu::Profile&)>& prepare = nullptr) {
    StartServices(prepare);
    manager->LoadMainScene();
    settle();
    home = screen<UIHome>(SceneID::Home);
    hud = screen<UIGlobal>(SceneID::GlobalUI);
    gameplay = Kelu::Gameplay::Instance();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(home->gameObject().activeInHierarchy());
  }

  void frame() { engine.frame(kStep); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
  // Frames until no request is in progress or waiting, and the bus has delivered its events.
  void settle() {
    for (int i = 0; i < 200 && (manager->CurrentAction() || manager->QueuedCount() > 0 || PendingEvents() > 0); ++i)
      frame();
    ASSERT_EQ(manager->CurrentAction(), nullptr) << "a request never ended";
  }
  // Frames until `done`, at most `limit`; whether it came true.
  bool runUntil(const std::function<bool()>& done, int limit = 100) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }

  // A finger down at a screen point (pixels from the bottom left), seen in the next frame, and
  // lifted in the frame after.
  void tap(glm::vec2 at) {
    rt().input().touchDown(0, at);
    frame();
    rt().input().touchUp(0, at);
    frame();
  }
  // The centre of a named node of a screen, in screen pixels.
  static glm::vec2 centreOf(const Kelu::SceneBase* screen, const std::string& node) {
    eng::Object* found = screen->gameObject().findChild(node);
    EXPECT_NE(found, nullptr) << "no node " << node;
    if (!found) return {0.f, 0.f};
    const eng::UiRect r = eng::RectNode::of(*found).screenRect();
    return r.min + r.size * 0.5f;
  }

  template <class T>
  T* screen(SceneID id) const {
    return dynamic_cast<T*>(manager->GetLoadedScene(id));
  }
  std::vector<SceneID> popupIds() const {
    std::vector<SceneID> out;
    for (auto& p : manager->VisiblePopups()) out.push_back(p ? p->id() : SceneID::END);
    return out;
  }
  bool visible(SceneID id) const {
    for (auto& s : manager->VisibleScenes())
      if (s && s->id() == id) return true;
    return false;
  }
  bool parked(const Kelu::SceneBase* s) const {
    return s && !s->gameObject().activeSelf() && s->gameObject().parent() == manager->PoolNode();
  }

  // The analytics events logged so far, oldest first.
  static std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& e : Kelu::Analytics::Instance()->primaryEvents) names.push_back(e.name);
    return names;
  }
  static int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  static std::size_t PendingEvents() {
    return Kelu::EventManager::Exists() ? Kelu::EventManager::Instance()->PendingCount() : 0;
  }

  static BadgeState badge(const eng::Ref<eng::Object>& node, const eng::Ref<eng::Text>& amount) {
    return {node && node->activeSelf(), amount ? amount->text() : ""};
  }

  std::shared_ptr<RecordingDevice> device_ = std::make_shared<RecordingDevice>();
  TestWorld world{"zandor-home"};
  eng::Engine& engine = Boot();
  SceneManager* manager = nullptr;
  Kelu::Profile* profile = nullptr;
  UIHome* home = nullptr;
  UIGlobal* hud = nullptr;
  Kelu::Gameplay* gameplay = nullptr;

 private:
  eng::Engine& Boot() {
    world.services().device = device_;
    return world.boot();
  }
  static std::vector<Kelu::CharacterSkin> Skins() {
    std::vector<Kelu::CharacterSkin> out;
    int order = 0;
    for (const Item& i : kSkins)
      out.emplace_back(i.id, i.price, std::string("slicer_") + i.id, i.levelToUnlock, ++order);
    return out;
  }
  static std::vector<Kelu::FruitItem> Fruits() {
    std::vector<Kelu::FruitItem> out;
    int order = 0;
    for (const Item& i : kFruits)
      out.emplace_back(i.id, i.price, std::string("fruit_") + i.id, i.levelToUnlock, ++order);
    return out;
  }

  void BuildServices() {
    eng::Object* services = eng::Object::create("GameManager");
    services->addComponent<Kelu::EventManager>();
    // The catalogue is handed over before the shop manager wakes, the profile after it.
    eng::Object* shopNode = eng::Object::create("Shop", services);
    shopNode->setActive(false);
    auto* shop = shopNode->addComponent<Kelu::ShopManager>();
    auto* data = shopNode->addComponent<Kelu::ShopData>();
    data->characterSkins = Skins();
    data->fruits = Fruits();
    shop->data = data;
    shopNode->setActive(true);
    services->addComponent<Kelu::Statistics>();
    services->addComponent<Kelu::Profile>();
    services->addComponent<Kelu::Analytics>();
    auto patterns = std::make_shared<Kelu::PatternList>();
    auto plain = std::make_shared<Kelu::PatternData>();
    plain->pipes = {Kelu::PipeData{0.5f, Kelu::ObstacleType::None, false},
                    Kelu::PipeData{0.5f, Kelu::ObstacleType::None, false}};
    patterns->patterns = {plain};
    services->addComponent<Kelu::AssetManager>()->patterns = patterns;
    SceneManager::CreateDefault();
  }
};

}  // namespace hometest
