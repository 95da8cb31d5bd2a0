#include "platform/host/common/engine.h"

#include "platform/physics/physics_world.h"
#include "platform/render/null_texture_store.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_system.h"

namespace eng {

Engine::Engine(EngineOptions options)
    : services_(std::make_unique<Services>(std::move(options.services))),
      runtime_(std::make_unique<Runtime>(options.seed)),
      width_(options.screenWidth),
      height_(options.screenHeight) {
  runtime_->setServices(services_.get());
  physics_ = std::make_unique<PhysicsWorld>();
  runtime_->addSystem(physics_.get());
  tweens_ = std::make_unique<Tweens>();  // the systems below join the runtime by themselves
  ui_ = std::make_unique<UiSystem>(*runtime_);
  nullTextures_ = std::make_unique<NullTextureStore>();
  ui_->setTextureStore(nullTextures_.get());
  audio_ = std::make_unique<AudioSystem>(options.audio);
  setScreenSize(width_, height_);
}

Engine::~Engine() {
  // Objects go first, while the systems they talk to on their way out still exist.
  runtime_->quit();
  runtime_->scenes().destroyAll();
  if (renderer_) {
    renderer_->setOverlay(nullptr);
    if (rendererInLoop_) runtime_->removeSystem(renderer_.get());
  }
  audio_.reset();
  ui_.reset();
  renderer_.reset();
  nullTextures_.reset();
  runtime_->removeSystem(tweens_.get());
  runtime_->removeSystem(physics_.get());
  tweens_.reset();
  physics_.reset();
  runtime_.reset();
  services_.reset();  // last: objects on their way out still talk to them
}

void Engine::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
  // The UI follows the screen size, so a resized window lays out again by itself.
  Screen::setSize(width, height);
}

void Engine::attachRenderer(std::unique_ptr<Renderer> renderer, bool everyFrame) {
  if (renderer_ && rendererInLoop_) runtime_->removeSystem(renderer_.get());
  renderer_ = std::move(renderer);
  rendererInLoop_ = false;
  if (!renderer_) {
    ui_->setTextureStore(nullTextures_.get());
    return;
  }
  ui_->setTextureStore(renderer_.get());
  renderer_->setOverlay(&ui_->drawList());
  if (everyFrame) {
    runtime_->addSystem(renderer_.get());
    rendererInLoop_ = true;
  }
}

void Engine::frame(float unscaledDt) { runtime_->frame(unscaledDt); }

bool Engine::render() {
  if (!renderer_) return false;
  renderer_->render();
  return true;
}

bool Engine::saveScreenshot(const std::string& path) { return renderer_ && renderer_->savePng(path); }

}  // namespace eng
