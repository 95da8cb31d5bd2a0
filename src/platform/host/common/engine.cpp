#include "platform/host/common/engine.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"

namespace eng {

Engine::Engine(uint64_t seed) : runtime_(std::make_unique<Runtime>(seed)) {
  physics_ = std::make_unique<PhysicsWorld>();
  runtime_->addSystem(physics_.get());
  tweens_ = std::make_unique<Tweens>();  // joins the runtime by itself
}

Engine::~Engine() {
  // Objects go first, while the systems they talk to on their way out still exist.
  runtime_->quit();
  runtime_->scenes().destroyAll();
  runtime_->removeSystem(tweens_.get());
  runtime_->removeSystem(physics_.get());
  tweens_.reset();
  physics_.reset();
  runtime_.reset();
}

void Engine::frame(float unscaledDt) { runtime_->frame(unscaledDt); }

}  // namespace eng
