#pragma once
// Shared set-up for the screen tests: an engine on a 1080 x 1920 screen, the first scene holding the
// scene manager with its default splash and shields, and scene assets whose screens write every
// call they receive into a journal. Frames are 0.125 s on the virtual clock, so fades of 0.5 s and
// flights of 0.5 s end on whole frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameplay/gameplay_scene.h"
#include "platform/host/common/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "screens/loading_shield.h"
#include "screens/popup.h"
#include "screens/popup_flying_animation.h"
#include "screens/scene.h"
#include "screens/scene_manager.h"
#include "screens/scene_shield.h"
#include "support/test_world.h"

namespace screenstest {

using Kelu::SceneID;
using Kelu::SceneManager;

struct Journal {
  std::vector<std::string> lines;
  void clear() { lines.clear(); }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  bool has(const std::string& line) const { return count(line) > 0; }
  // Position of the first such line, or -1.
  int indexOf(const std::string& line) const {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
  // Lines of one screen only.
  std::vector<std::string> of(const std::string& tag) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind(tag + ".", 0) == 0) out.push_back(l.substr(tag.size() + 1));
    return out;
  }
};

enum class Kind { Scene, Gameplay, Popup };

// How one scene asset's screen behaves.
struct AssetOptions {
  Kind kind = Kind::Scene;
  bool alive = true;
  bool autoIn = true;   // report the end of AnimateIn at once
  bool autoOut = true;  // report the end of AnimateOut at once
  int canvasOrder = 0;
  bool flying = false;  // popups: fly in from (0, -2000) to (0, 0) in 0.5 s
};

// A screen that journals its calls and otherwise behaves like its base class.
template <class Base>
class Probe : public Base {
 public:
  Probe(std::string tag, Journal& journal, const AssetOptions& options)
      : tag_(std::move(tag)), journal_(journal), options_(options) {
    this->aliveAfterClose = options.alive;
  }

  std::any lastData;
  int inits = 0;
  std::function<void()> onInit;  // runs inside Init, to look at the manager's state there

  void awake() override { log("awake"); }
  void onEnable() override { log("onEnable"); }
  void onDisable() override { log("onDisable"); }
  void onDestroy() override { log("onDestroy"); }
  void Init(const std::any& data) override {
    lastData = data;
    ++inits;
    log("Init");
    if (onInit) onInit();
  }
  void AnimateIn() override {
    log("AnimateIn");
    if (options_.autoIn) Base::AnimateIn();
  }
  void AnimateOut() override {
    log("AnimateOut");
    if (options_.autoOut) Base::AnimateOut();
  }
  void OnBackButtonPressed() override { log("Back"); }

  // The animation the test holds back has ended.
  void FinishIn() { SceneManager::Instance()->OnSceneAnimatedIn(this); }
  void FinishOut() { SceneManager::Instance()->OnSceneAnimatedOut(this); }

 private:
  void log(const char* what) { journal_.lines.push_back(tag_ + "." + what); }
  std::string tag_;
  Journal& journal_;
  AssetOptions options_;
};

using ProbeScene = Probe<Kelu::Scene>;
using ProbeGameplay = Probe<Kelu::GameplayScene>;
using ProbePopup = Probe<Kelu::Popup>;

// Registers a scene asset: a root "<name>Root" carrying the screen (its own canvas with a
// full-screen image for scenes, a 400 x 400 centred panel for popups) and a second root that
// the manager leaves behind in the asset.
inline void registerAsset(eng::Scenes& scenes, Journal& journal, std::map<std::string, int>& builds,
                          const std::string& name, const AssetOptions& options) {
  scenes.registerScene(name, [&journal, &builds, name, options](eng::Scene&) {
    ++builds[name];
    eng::Object* root = eng::Object::create(name + "Root");
    eng::Object::create(name + "Leftover");
    if (options.kind != Kind::Gameplay) {
      root->addComponent<eng::Canvas>()->setSortOrder(options.canvasOrder);
      eng::Object* panel = root;
      if (options.kind == Kind::Popup) {
        panel = eng::Object::create("Panel", root);
        eng::RectNode::of(*panel).place({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 400.f});
      }
      panel->addComponent<eng::UiImage>()->setSprite(eng::sprite_factory::solid());
    }
    switch (options.kind) {
      case Kind::Scene: root->addComponent<ProbeScene>(name, journal, options); break;
      case Kind::Gameplay: root->addComponent<ProbeGameplay>(name, journal, options); break;
      case Kind::Popup: {
        auto* popup = root->addComponent<ProbePopup>(name, journal, options);
        if (options.flying) {
          auto* fly = root->addComponent<Kelu::PopupFlyingAnimation>();
          fly->popup = popup;
          fly->target = root;
          fly->from = {0.f, -2000.f};
          fly->to = {0.f, 0.f};
          popup->animation = fly;
        }
        break;
      }
    }
  });
}

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  ScreensTest() {
    // Revive stays unregistered (a screen not made yet); FruitShop is an asset without a screen.
    option("Gameplay", {.kind = Kind::Gameplay, .alive = false});
    option("Home", {});
    option("GlobalUI", {.canvasOrder = 1});
    option("Complete", {});
    option("SlicerShop", {});
    option("Settings", {.kind = Kind::Popup});
    option("Rate", {.kind = Kind::Popup, .alive = false});
    option("Exit", {.kind = Kind::Popup});
    engine.setScreenSize(1080, 1920);
    scenes().registerScene("FruitShop", [](eng::Scene&) { eng::Object::create("Decoration"); });
    scenes().registerScene("GameManager", [](eng::Scene&) { SceneManager::CreateDefault(); });
    scenes().loadNow("GameManager");
    manager = SceneManager::Instance();
  }

  eng::Scenes& scenes() { return engine.runtime().scenes(); }
  // (Re)registers an asset with these options; later loads build it so.
  void option(const std::string& name, AssetOptions o) { registerAsset(scenes(), journal, builds, name, o); }

  void frame() { engine.frame(kStep); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
  // Frames until no request is in progress or waiting.
  void settle() {
    for (int i = 0; i < 100 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++i) frame();
    ASSERT_EQ(manager->CurrentAction(), nullptr) << "a request never ended";
  }

  template <class T = ProbeScene>
  T* screen(SceneID id) const {
    return dynamic_cast<T*>(manager->GetLoadedScene(id));
  }
  ProbePopup* popup(SceneID id) const { return screen<ProbePopup>(id); }
  std::vector<SceneID> visibleIds() const {
    std::vector<SceneID> out;
    for (auto& s : manager->VisibleScenes()) out.push_back(s ? s->id() : SceneID::END);
    return out;
  }
  std::vector<SceneID> popupIds() const {
    std::vector<SceneID> out;
    for (auto& p : manager->VisiblePopups()) out.push_back(p ? p->id() : SceneID::END);
    return out;
  }
  static bool active(const Kelu::SceneBase* s) { return s && s->gameObject().activeSelf(); }
  bool parked(const Kelu::SceneBase* s) const {
    return s && !s->gameObject().activeSelf() && s->gameObject().parent() == manager->PoolNode();
  }

  // The journal outlives the engine: screens still write to it while the engine shuts down.
  Journal journal;
  std::map<std::string, int> builds;
  TestWorld world{"zandor-screens"};
  eng::Engine& engine = world.boot();
  eng::UiSystem& ui = engine.ui();
  SceneManager* manager = nullptr;
};

}  // namespace screenstest
