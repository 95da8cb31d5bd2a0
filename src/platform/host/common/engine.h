#pragma once
// One running engine: the runtime, the platform's outside services it was described with, and the
// systems every host needs (physics, tweens, user interface, audio). A host with a GL context
// attaches a renderer; without one the UI still lays out and hit-tests, and nothing is drawn.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/services/services.h"

namespace eng {

class NullTextureStore;
class PhysicsWorld;
class Renderer;
class Runtime;
class Tweens;
class UiSystem;

struct EngineOptions {
  uint64_t seed = 1;
  AudioDeviceOptions audio{AudioOutput::None};
  int screenWidth = 540;
  int screenHeight = 960;
  // Analytics, ads, device, data directory...: what is left empty gets the desktop service.
  ServicesDef services;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Runtime& runtime() { return *runtime_; }
  Services& services() { return *services_; }
  PhysicsWorld& physics() { return *physics_; }
  Tweens& tweens() { return *tweens_; }
  UiSystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  Renderer* renderer() { return renderer_.get(); }

  // Hands drawing to `renderer`. With `everyFrame` false the renderer draws only when render()
  // is called (headless screenshots).
  void attachRenderer(std::unique_ptr<Renderer> renderer, bool everyFrame = true);
  void setScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  void frame(float unscaledDt);
  // Draws the current state now (only with a renderer attached).
  bool render();
  bool saveScreenshot(const std::string& path);

 private:
  std::unique_ptr<Services> services_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<NullTextureStore> nullTextures_;
  std::unique_ptr<Renderer> renderer_;
  bool rendererInLoop_ = false;
  int width_;
  int height_;
};

}  // namespace eng
