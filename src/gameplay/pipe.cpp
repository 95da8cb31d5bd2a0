/*
 * Builds one pipe of the column: picks a length, places the obstacle, then fills the remaining
 * height with evenly spaced layers. Obstacles and layers come from the Level's pools when there is
 * a Level, otherwise from the asset manager and the layer template. The same pipe can be
 * initialised again after pooling, once its previous obstacle has been taken from it.
 */
#include "gameplay/pipe.h"

#include <algorithm>
#include <cmath>

#include "core/need.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/layer.h"
#include "gameplay/level.h"
#include "gameplay/obstacle.h"
#include "platform/physics/colliders.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {

void Pipe::Init(const PipeData& pipeData) {
  eng::Random& random = eng::Runtime::current().random();
  length = random.range(3.25f, 3.75f);
  radius = pipeData.radius;
  obstacleType = pipeData.ObstacleType;
  Gameplay* gameplay = KELU_NEED(Gameplay);
  if ((!gameplay || !gameplay->Playing()) && obstacleType == ObstacleType::OutRing) obstacleType = ObstacleType::None;
  // A pipe back from the pool starts again from the template's obstacle height.
  if (authoredObstacleSize < 0.f)
    authoredObstacleSize = obstacleSize;
  else
    obstacleSize = authoredObstacleSize;
  Level* level = gameplay ? gameplay->GetLevel() : nullptr;

  // With length 3.5 and gap 0.625, layers may lie between 1.125 and -1.125, which leaves a room of
  // 2.25.
  float top = length / 2.f - gap;
  float bottom = gap - length / 2.f;
  float room = length - 2.f * gap;

  if (obstacleType != ObstacleType::None) {
    obstacle = level ? level->SpawnObstacle(obstacleType) : nullptr;
    if (!obstacle) obstacle = AssetManager::Instance()->GetObstacle(obstacleType);
    if (obstacle) {
      eng::Transform& t = obstacle->transform();
      obstacle->gameObject().setParent(&gameObject(), false);
      // Right after the model, where it sits on a fresh pipe.
      if (model) obstacle->gameObject().setSiblingIndex(model->siblingIndex() + 1);
      if (obstacleType == ObstacleType::InRing) {
        // Multiplies the scale the obstacle arrives with, so a reused one must first be back at
        // its template scale, as Level::SpawnObstacle ensures. At radius 1 and a template scale of
        // 1, the height grows from 0.2 to 0.32.
        t.setLocalScale(t.localScale() * (radius + 0.6f));
        obstacleSize = obstacleSize * t.localScale().y;
      }
      const float y = length / 2.f - gap - obstacleSize / 2.f;
      t.setLocalPosition({0.f, pipeData.obstacleInTop ? y : -y, 0.f});
    }
    if (pipeData.obstacleInTop)
      top -= gap + obstacleSize;
    else
      bottom += gap + obstacleSize;
    // Continuing those numbers, 0.945 is taken off, leaving 1.305: two rows at a distance of 0.5
    // instead of four.
    room -= gap + obstacleSize;
  }

  const FruitAsset* fruit = gameplay ? gameplay->FruitAsset().get() : nullptr;
  const float rowDistance = fruit ? fruit->rowDistance : 0.5f;
  // A zero row distance gives no layers instead of a division by zero, and a negative count is
  // clamped before the unsigned cast below.
  const int n = rowDistance > 0.f ? static_cast<int>(std::floor(room / rowDistance)) : 0;
  layers.clear();
  layers.reserve(std::max<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), 8));  // kept when reused
  gameObject().reserveChildren(std::max(n, 8) + 8);  // the layers, the model, the trigger, the obstacle
  SetRadius();

  const eng::Prefab layerTemplate = level ? eng::Prefab() : eng::Runtime::current().resources().prefab("Layer");
  for (int i = 0; i < n; ++i) {
    Layer* layer = nullptr;
    if (level) {
      layer = level->SpawnLayer(gameObject());
    } else if (eng::Object* fresh = layerTemplate.instantiate(&gameObject())) {
      layer = fresh->getComponent<Layer>();
    }
    if (!layer) continue;
    eng::Object* copy = &layer->gameObject();
    // Dividing by n puts the first layer at top and none at bottom: four rows over 2.25 sit at
    // 1.125, 0.5625, 0 and -0.5625.
    copy->transform().setLocalPosition(
        {0.f, top + (bottom - top) * static_cast<float>(i) / static_cast<float>(n), 0.f});
    copy->transform().setLocalEulerAngles({0.f, static_cast<float>(random.range(0, 8)), 0.f});
    // Level compares this owner when releasing retired pipes, so a layer that has moved to another
    // pipe no longer holds back its old one.
    layer->SetPipe(this);
    layer->SetIndex(i);
    layer->Init(radius);
    layers.push_back(layer);
  }
}

// Must be called after the radius or length setters, which change only the stored numbers.
void Pipe::SetRadius() {
  if (model) model->transform().setLocalScale({2.f * radius, length / 2.f, 2.f * radius});
  if (trigger) {
    trigger->setRadius(radius);
    trigger->setHeight(length);
  }
}

}  // namespace Kelu
