#pragma once
// A small popup over an otherwise empty game: the event bus, analytics and the scene manager in
// the first scene, the popup's real scene asset, 0.05 s frames on the virtual clock and a device
// that records the links it is asked to open and the quits.
#include <gtest/gtest.h>

#include <algorithm>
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
  // The popup's body rises from below the screen and the opening request ends only once it is in
  // place; the back key sinks it below the screen again before the popup goes.
  void ExpectFliesInAndOut(SceneID id) {
    manager->OpenPopup(id);
    float lowest = 0.f, y = 0.f;
    int frames = 0;
    eng::Object* body = nullptr;
    for (; frames < 200 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++frames) {
      Frame();
      Kelu::SceneBase* popup = manager->GetLoadedScene(id);
      if (!body && popup) body = popup->gameObject().findChild("Body");
      if (body) lowest = std::min(lowest, y = body->transform().localPosition().y);
    }
    ASSERT_NE(body, nullptr) << "nothing flies";
    ASSERT_TRUE(Shown(id));
    EXPECT_LT(lowest, -1000.f) << "it started below the screen";
    EXPECT_EQ(y, 0.f) << "it ends in place";
    EXPECT_GE(frames, 6) << "the opening waited for the flight";

    BackKey();
    lowest = 0.f;
    bool shownWhileLow = false;
    for (int i = 0; i < 200 && (manager->CurrentAction() || manager->QueuedCount() > 0); ++i) {
      lowest = std::min(lowest, body->transform().localPosition().y);
      shownWhileLow = shownWhileLow || (lowest < -1000.f && body->activeInHierarchy());
      Frame();
    }
    EXPECT_TRUE(shownWhileLow) << "it sank before it went";
    EXPECT_FALSE(Shown(id));
    EXPECT_FALSE(body->activeInHierarchy()) << "parked";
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
