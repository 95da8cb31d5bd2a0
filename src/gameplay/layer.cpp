/*
 * Builds one ring of fruit around the column and throws it apart when cut. Init fills the ring
 * from the controller's shared pool, and childs remembers each fruit for Break. The slicer
 * entering the trigger is reported to the level, and it breaks the ring only while a touch is
 * held. Despawn gives the fruit back to the pool.
 */
#include "gameplay/layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/layers.h"
#include "core/need.h"
#include "data/config.h"
#include "gameplay/fruit_flight.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "gameplay/pipe.h"
#include "gameplay/slicer.h"
#include "platform/base/steady_math.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "services/sound_manager.h"

namespace Kelu {

void Layer::Init(float radius) {
  Gameplay* gameplay = KELU_NEED(Gameplay);
  if (!gameplay || !gameplay->FruitAsset()) return;
  const FruitAsset& fa = *gameplay->FruitAsset();
  eng::Random& random = eng::Runtime::current().random();

  // Wider rings get larger fruit, and the count follows from how many fit the circumference. With
  // baseScale 1, startScaleRadius 2, objectSize 0.5 and minAmount 2, radius 3 gives scale 1.125,
  // an arc of about 33.5 and 34 + 2 = 36 fruit.
  float scale = fa.baseScale;
  if (radius > fa.startScaleRadius) scale += (radius - fa.startScaleRadius) * 0.25f / fa.startScaleRadius;
  const float arc = radius * 2.f * std::numbers::pi_v<float> / (scale * fa.objectSize);
  const int n = static_cast<int>(std::nearbyint(arc)) + fa.minAmount;  // halves go to the even neighbour
  numberObjectsPerRound = n;
  if (childs.capacity() < static_cast<std::size_t>(RING_ROOM)) {
    childs.reserve(RING_ROOM);
    gameObject().reserveChildren(RING_ROOM);
  }
  // Made with the copy rather than at its first cut, which comes in a steady frame.
  MakeFlight();
  // A slot stays null when the pool yields no fruit, and Break skips it. The max keeps a negative
  // count from turning into a huge size.
  childs.assign(static_cast<std::size_t>(std::max(n, 0)), nullptr);
  if (trigger) trigger->setRadius(radius);

  const bool orientationUp = Config::Instance() && Config::Instance()->OrientationUp;
  const float step = n > 0 ? 360.f / static_cast<float>(n) : 0.f;
  for (int i = 0; i < n; ++i) {
    eng::Object* fruit = gameplay->FruitPool().Spawn();
    if (!fruit) continue;
    fruit->setParent(&gameObject(), false);
    if (fruit->childCount() > 0) {
      eng::Transform& model = fruit->child(0)->transform();
      model.setLocalEulerAngles({0.f, 0.f, fa.baseRotation + random.range(-fa.randomAngle, fa.randomAngle)});
      model.setLocalScale(glm::vec3(scale * (1.f + random.range(-fa.randomSize, fa.randomSize))));
      // Replaces the random tilt set above. The random draws are made in both orientations, so the
      // sequence does not depend on this setting.
      if (orientationUp) model.setLocalEulerAngles({180.f, 0.f, 0.f});
    }
    // Odd rings are shifted by half a step so that their fruit sit over the gaps of the even ones:
    // with 36 fruit the step is 10 degrees and the shift 5.
    const float angle = step * static_cast<float>(index % 2) * 0.5f + step * static_cast<float>(i) +
                        random.range(-fa.randomPosition, fa.randomPosition);
    const float rad = angle * std::numbers::pi_v<float> / 180.f;
    fruit->transform().setLocalPosition({eng::smath::cos(rad) * radius, 0.f, eng::smath::sin(rad) * radius});
    fruit->transform().setLocalEulerAngles({0.f, -angle, 0.f});
    childs[static_cast<std::size_t>(i)] = &fruit->transform();
  }
}

void Layer::onTriggerEnter(eng::Collider& other) {
  if (other.gameObject().layer() != Layers::Slicer) return;
  Gameplay* gameplay = KELU_NEED(Gameplay);
  if (!gameplay) return;
  // The level hears of every entry by the slicer, held or not, and before the ring breaks.
  if (Level* level = gameplay->GetLevel()) level->HitLayer(index);
  if (gameplay->Touched()) Break();
}

void Layer::Break() {
  Gameplay* gameplay = KELU_NEED(Gameplay);
  if (gameplay && gameplay->GetSlicer() && pipe) {
    // The pipe's last layer ends the leaf effect; the others start it.
    const bool last = !pipe->Layers().empty() && pipe->Layers().back() == this;
    if (last)
      gameplay->GetSlicer()->StopLeafFx();
    else
      gameplay->GetSlicer()->PlayLeafFx();
  }
  if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX("cut");

  Config* config = KELU_NEED(Config);
  eng::Random& random = eng::Runtime::current().random();
  const bool flyUp = config && config->ObjectFlyUp;
  if (!flyUp) {
    // Does nothing if Init already made the flight; it covers a layer whose Init returned early.
    MakeFlight();
    flight->Begin();
  }
  for (eng::Transform* fruit : childs) {
    if (!fruit) continue;
    const glm::vec3 p = fruit->localPosition();
    if (flyUp) {
      eng::Object& o = fruit->gameObject();
      o.addComponent<eng::SphereCollider>()->setIsTrigger(true);
      auto* body = o.addComponent<eng::Rigidbody>();
      // One draw per statement: the compilers evaluate a call's arguments in different orders.
      const int x = random.range(-100, 100);
      const int z = random.range(-100, 100);
      body->addForce(p * 300.f + glm::vec3(static_cast<float>(x), 150.f, static_cast<float>(z)));
    } else {
      const float speed = config ? config->ObjectFlyingSpeed : 6.f;
      const float upSpeed = config ? config->ObjectFlyingUpSpeed : 6.f;
      // The fruit's position relative to the ring's centre gives the outward direction. Init
      // places fruit at y = 0, so the lift comes from the fixed 2.5: a fruit at (1, 0, 0) with
      // speed 6 gets (6, 2.5, 0).
      const glm::vec3 to = glm::vec3(p.x * speed, p.y * upSpeed, p.z * speed) + glm::vec3(0.f, 2.5f, 0.f);
      const glm::vec3 turn = random.onUnitSphere() * 46.f;
      const float seconds = random.range(0.5f, 1.5f);
      flight->Add(*fruit, to, turn, seconds);
    }
  }
}

// Adds at most one flight per layer, with room for a full ring, and leaves it disabled until a cut
// needs it.
void Layer::MakeFlight() {
  if (flight) return;
  flight = gameObject().addComponent<FruitFlight>(RING_ROOM);
  flight->setEnabled(false);
}

// With no live controller there is no pool to return the fruit to, so the layer is just switched
// off and its flight stopped.
void Layer::Despawn() {
  Gameplay* gameplay = Gameplay::Instance();
  for (int i = 0; i < gameObject().childCount(); ++i)
    if (gameplay) gameplay->FruitPool().Despawn(gameObject().child(i));
  gameObject().setActive(false);
  if (flight) flight->Stop();
}

}  // namespace Kelu
