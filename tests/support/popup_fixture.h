#pragma once
// A small popup over an otherwise empty game: the event bus, analytics and the scene manager in
// the first scene, the popup's real scene asset, 0.05 s frames on the virtual clock and a device
// that records the links it is asked to open and the quits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_node.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"
#include "support/test_world.h"

namespace popuptest {

using Kelu::SceneID;
using Kelu::SceneManager;

class RecordingDevice : public eng::DeviceService {
 public:
  std::vector<std::string> urls;
  int quits = 0;
  std::shared_ptr<eng::UtilityPlugin> createUtilityPlugin() override { return nullptr; }
  void vibrate() override {}
  bool isAppInstalled(const std::string&) override { return false; }
  void showToast(const std::string&) override {}
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void quitApp() override { ++quits; }
  std::string uniqueDeviceId() override { return "test-device"; }
};

class PopupTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.05f;

  // `name` is the popup's scene; `build` its scene asset.
  PopupTest(const char* name, void (*build)(eng::Scene&)) {
    Kelu::Analytics::PrimaryServiceReady = false;  // events stay queued, to be read
    world.services().device = device;
    world.boot().setScreenSize(1080, 1920);
    eng::Scenes& scenes = world.rt().scenes();
    scenes.registerScene("GameManager", [](eng::Scene&) {
      eng::Object* services = eng::Object::create("GameManager");
      services->addComponent<Kelu::EventManager>();
      services->addComponent<Kelu::Analytics>();
      SceneManager::CreateDefault();
    });
    scenes.registerScene(name, build);
    scenes.loadNow("GameManager");
    manager = SceneManager::Instance();
    // The game's start takes the splash down; here nothing else would.
    manager->HideSplash();
    Run(Kelu::SceneManager::SPLASH_FADE_DURATION + kStep);
  }

  void Frame() { world.frame(kStep); }
  void Run(float seconds) {
    for (float t = 0.f; t < seconds - kStep * 0.5f; t += kStep) Frame();
  }
  // Frames until no request is in progress or waiting.
  void Settle() {
    for (int i = 0; i < 200 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++i) Frame();
    ASSERT_EQ(manager->CurrentAction(), nullptr) << "a request never ended";
  }
  void Open(SceneID id) {
    manager->OpenPopup(id);
    Settle();
  }
  bool Shown(SceneID id) const {
    for (auto& p : manager->VisiblePopups())
      if (p && p->id() == id) return true;
    return false;
  }
  void BackKey() {
    world.rt().input().backKey();
    Frame();
  }
  // A finger down and up on the centre of a named control of the top popup, as a player taps it.
  void Tap(const Kelu::SceneBase& popup, const std::string& name) {
    eng::Object* node = popup.gameObject().findChild(name);
    ASSERT_NE(node, nullptr) << "no control " << name;
    ASSERT_NE(node->getComponent<eng::Button>(), nullptr) << name << " is no button";
    const eng::UiRect r = eng::RectNode::of(*node).screenRect();
    const glm::vec2 at = r.min + r.size * 0.5f;
    world.rt().input().touchDown(0, at);
    Frame();
    world.rt().input().touchUp(0, at);
    Frame();
  }
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : Kelu::Analytics::Instance()->primaryEvents) names.push_back(e.name);
    return names;
  }

  std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
  TestWorld world{"zandor-popup"};
  SceneManager* manager = nullptr;
};

}  // namespace popuptest
