#include "gameplay/pipe.h"

#include <cmath>

#include "core/need.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/layer.h"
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

  float top = length / 2.f - gap;
  float bottom = gap - length / 2.f;
  float room = length - 2.f * gap;

  if (obstacleType != ObstacleType::None) {
    if (Obstacle* obstacle = AssetManager::Instance()->GetObstacle(obstacleType)) {
      eng::Transform& t = obstacle->transform();
      obstacle->gameObject().setParent(&gameObject(), false);
      if (obstacleType == ObstacleType::InRing) {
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
    room -= gap + obstacleSize;
  }

  const FruitAsset* fruit = gameplay ? gameplay->FruitAsset().get() : nullptr;
  const float rowDistance = fruit ? fruit->rowDistance : 0.5f;
  const int n = rowDistance > 0.f ? static_cast<int>(std::floor(room / rowDistance)) : 0;
  layers.clear();
  SetRadius();

  const eng::Prefab layerTemplate = eng::Runtime::current().resources().prefab("Layer");
  for (int i = 0; i < n; ++i) {
    eng::Object* copy = layerTemplate.instantiate(&gameObject());
    Layer* layer = copy ? copy->getComponent<Layer>() : nullptr;
    if (!layer) continue;
    copy->transform().setLocalPosition(
        {0.f, top + (bottom - top) * static_cast<float>(i) / static_cast<float>(n), 0.f});
    copy->transform().setLocalEulerAngles({0.f, static_cast<float>(random.range(0, 8)), 0.f});
    layer->SetPipe(this);
    layer->SetIndex(i);
    layer->Init(radius);
    layers.push_back(layer);
  }
}

void Pipe::SetRadius() {
  if (model) model->transform().setLocalScale({2.f * radius, length / 2.f, 2.f * radius});
  if (trigger) {
    trigger->setRadius(radius);
    trigger->setHeight(length);
  }
}

}  // namespace Kelu
