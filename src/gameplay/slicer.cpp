/*
 * Controls the ring that the player narrows and widens around the pipes. Cut shrinks it towards
 * the width d of the current pipe, Release grows it back towards the fruit's slicer size, and
 * update turns it at an eased speed. Entering a pipe's trigger sets d, decides between crash, win
 * and carrying on, and asks Level to extend the column.
 */
#include "gameplay/slicer.h"

#include <cmath>

#include "core/layers.h"
#include "core/need.h"
#include "data/config.h"
#include "data/profile.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "gameplay/pipe.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {

float Slicer::slicerSize() const {
  Gameplay* g = KELU_NEED(Gameplay);
  return g && g->FruitAsset() ? g->FruitAsset()->slicerSize : 1.3f;
}

void Slicer::Init() {
  alive = true;
  Gameplay* g = KELU_NEED(Gameplay);
  const FruitAsset* fa = g ? g->FruitAsset().get() : nullptr;
  if (fa && fa->leafFx) {
    if (eng::Object* copy = fa->leafFx.instantiate(&gameObject())) {
      leafFx = copy->getComponent<eng::ParticleSystem>();
      if (leafFx) {
        // The authored rate is kept and emission set to zero, so leaves appear only between
        // PlayLeafFx and StopLeafFx.
        leafEmissionRate = leafFx->emission.rateOverTime;
        leafFx->emission.rateOverTime = eng::MinMaxCurve(0.f);
      }
    }
  }
  Profile* profile = KELU_NEED(Profile);
  const CharacterSkin* skinItem = profile ? profile->CharacterSkin() : nullptr;
  const std::string path = "Slicers/" + (skinItem ? skinItem->id : std::string());
  if (model) {
    if (skin) eng::destroy(skin);
    skin = eng::Runtime::current().resources().prefab(path).instantiate(model);
  }
  const eng::MaterialPtr& material = AssetManager::Instance()->SlicerMaterial();
  if (skin) {
    std::vector<eng::MeshRenderer*> renderers;
    skin->getComponentsInChildren<eng::MeshRenderer>(renderers, true);
    for (eng::MeshRenderer* r : renderers) {
      // Every material slot is filled, at least one per renderer, so a skin with several slots is
      // coloured throughout.
      std::vector<eng::MaterialPtr> list(std::max<std::size_t>(r->sharedMaterials().size(), 1), material);
      r->setSharedMaterials(std::move(list));
    }
  }
  if (explodePSR) explodePSR->renderer.material = material;
  transform().setLocalScale(glm::vec3(1.f) * slicerSize());
}

// Narrows x and z by size times speed times frame time and leaves the height alone. With size 1.3,
// speed 8 and a 1/60 s frame, each call takes about 0.173; for d = 0.85 the width goes 1.3, 1.127,
// 0.953, then is clamped to 0.85 rather than 0.78.
void Slicer::Cut() {
  const float s = slicerSize();
  const float t = eng::Runtime::current().time().deltaTime();
  const float speed = Config::Instance() ? Config::Instance()->Speed : 8.f;
  if (transform().localScale().x > d) {
    scale = transform().localScale() - glm::vec3(s, 0.f, s) * speed * t;
    if (scale.x < d) scale = glm::vec3(d, s, d);
    transform().setLocalScale(scale);
  }
  targetRotateSpeed = 360.f;
}

void Slicer::Release() {
  targetRotateSpeed = 60.f;
  const float s = slicerSize();
  const float t = eng::Runtime::current().time().deltaTime();
  const float speed = Config::Instance() ? Config::Instance()->Speed : 8.f;
  if (transform().localScale().x < s)
    transform().setLocalScale(transform().localScale() + glm::vec3(s, 0.f, s) * speed * t);
  StopLeafFx();
}

void Slicer::update() {
  const float t = eng::Runtime::current().time().smoothDeltaTime();
  if (rotateSpeed != targetRotateSpeed) {
    const float step = 360.f * t;
    // Snapping to the target within one step stops the speed from swinging around it. Going from
    // 60 to 360 takes about 0.83 seconds.
    if (std::abs(targetRotateSpeed - rotateSpeed) < step)
      rotateSpeed = targetRotateSpeed;
    else
      rotateSpeed += targetRotateSpeed > rotateSpeed ? step : -step;
  }
  angle += t * rotateSpeed;
  if (angle > 360.f) angle -= 360.f;
  transform().setLocalEulerAngles({0.f, angle, 0.f});
}

void Slicer::onTriggerEnter(eng::Collider& other) {
  // Exploded, the ring only moves with the crash's shake: that meets pipes, it does not enter them.
  if (!alive || other.gameObject().layer() != Layers::Pipe) return;
  Gameplay* g = KELU_NEED(Gameplay);
  Level* level = g ? g->GetLevel() : nullptr;
  Pipe* pipe = other.gameObject().getComponentInParent<Pipe>();
  if (!level || !pipe) return;
  // Also resets the combo score, so the layers cut from here on are counted against the new pipe.
  level->SetCurrentPipe(pipe);
  // The slicer's closest fit is the pipe's diameter plus a margin of 0.05: a radius of 0.5 gives
  // 1.05. Arriving narrower than that is a crash.
  d = pipe->Radius() * 2.f + 0.05f;
  if (transform().localScale().x < d) {
    // A crashing entry still adds its pipe below: a revived run finds the column as long as ever.
    level->SpawnNextPipe();
    g->Lose();
    return;
  }
  if (pipe->isFinish && alive) {
    g->Win();
    return;
  }
  level->SpawnNextPipe();
  // LastPerfect holds only if the latest cut brought the count up to the pipe's full number of
  // layers, so the multiplier carries over after a complete pipe and otherwise drops to 1.
  if (!level->LastPerfect()) level->SetComboCount(1);
}

void Slicer::PlayLeafFx() {
  if (leafFx) leafFx->emission.rateOverTime = leafEmissionRate;
}

void Slicer::StopLeafFx() {
  if (leafFx) leafFx->emission.rateOverTime = eng::MinMaxCurve(0.f);
}

void Slicer::Perfect() {
  if (perfectEffect) perfectEffect->play();
}

// Clearing alive makes later pipe entries ignored until Revive sets it again and swaps the model
// back in for the explosion.
void Slicer::Explode() {
  alive = false;
  if (model) model->setActive(false);
  if (explode) {
    explode->setActive(true);
    if (auto* ps = explode->getComponent<eng::ParticleSystem>()) ps->play();
  }
}

void Slicer::Revive() {
  alive = true;
  if (model) model->setActive(true);
  if (explode) explode->setActive(false);
}

}  // namespace Kelu
