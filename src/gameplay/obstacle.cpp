/*
 * Ends the run when the slicer fails an obstacle. The two trigger callbacks split the work by
 * obstacle type, and both latch the lose flag before telling Gameplay, so repeated contacts report
 * once. Level clears that flag when it takes an obstacle back out of the pool.
 */
#include "gameplay/obstacle.h"

#include "core/layers.h"
#include "core/need.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {

void Obstacle::start() {
  const eng::MaterialPtr& material = AssetManager::Instance()->ObstacleMaterial();
  for (eng::MeshRenderer* r : renderers)
    if (r) r->setSharedMaterial(material);
}

void Obstacle::update() {
  if (ObstacleType != ObstacleType::OutRing) return;
  const float dt = eng::Runtime::current().time().smoothDeltaTime();
  transform().setEulerAngles(transform().eulerAngles() - speed * dt);
}

// Tested on every stay, not just on entry, because the slicer can narrow while it is already
// inside the collar.
void Obstacle::onTriggerStay(eng::Collider& other) {
  if (lose || ObstacleType != ObstacleType::InRing) return;
  if (other.gameObject().layer() != Layers::Slicer) return;
  // A slicer exactly as wide as the collar survives.
  if (transform().lossyScale().x > other.transform().lossyScale().x) {
    lose = true;
    if (Gameplay* g = KELU_NEED(Gameplay)) g->Lose();
  }
}

void Obstacle::onTriggerEnter(eng::Collider&) {
  if (lose || ObstacleType != ObstacleType::OutRing) return;
  lose = true;
  if (Gameplay* g = KELU_NEED(Gameplay)) g->Lose();
}

}  // namespace Kelu
