#include "gameplay/level.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/kelu_utils.h"
#include "core/need.h"
#include "core/saturating.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/layer.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"
#include "platform/base/log.h"
#include "platform/base/steady_math.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {

void Level::Init() {
  if (!poolsReady) {
    retiring.reserve(16);
    ColumnStock* stock = ColumnStock::Instance();
    if (auto kept = stock ? stock->TakeColumn() : std::nullopt; kept && kept->park) {
      // The last level's copies: they come out of the pools as they do within a level.
      pools = std::move(*kept);
      pools.park->setParent(&gameObject(), false);
    } else {
      eng::Resources& resources = eng::Runtime::current().resources();
      pools.pipes.Init(resources.prefab("Pipe"), 16);
      pools.layers.Init(resources.prefab("Layer"), 128);
      for (ObstacleType type : {ObstacleType::InRing, ObstacleType::OutRing})
        pools.obstacles[static_cast<std::size_t>(type)].pool.Init(
            resources.prefab(std::string("Obstacle") + ObstacleTypeName(type)), 4);
      // Fruit left on a layer that is shown again wait here, out of sight, for the fruit pool.
      eng::Object* park = eng::Object::create("Park", &gameObject());
      park->setActive(false);
      pools.park = park;
    }
    poolsReady = true;
  }
  AssetManager* assets = KELU_NEED(AssetManager);
  patternData = assets->RandomPatternOrNearest();
  if (!patternData) {
    eng::log::error("No level pattern at all: the level cannot be built");
    return;
  }
  while (static_cast<int>(patternData->pipes.size()) < visiblePipe) {
    auto more = assets->RandomPatternOrNearest();
    if (!more || more->pipes.empty()) break;
    const std::vector<PipeData> extra = more->pipes;  // the same record may be drawn again
    patternData->pipes.insert(patternData->pipes.end(), extra.begin(), extra.end());
  }
  const int count = std::min<int>(visiblePipe, static_cast<int>(patternData->pipes.size()));
  for (int i = 0; i < count; ++i) SpawnPipe(i);
  const std::size_t n = std::min<std::size_t>(layerQueue.size(), static_cast<std::size_t>(visibleLayer));
  for (std::size_t i = 0; i < n; ++i) {
    Layer* layer = layerQueue.front();
    layerQueue.pop_front();
    layer->gameObject().setActive(true);
    visibleLayerQueue.push_back(layer);
  }
  finished = false;
  Gameplay* g = KELU_NEED(Gameplay);
  if (eng::Camera* camera = g ? g->GetCamera() : nullptr) {
    const float e = camera->transform().localEulerAngles().x;
    const float f = camera->fieldOfView;
    const float z = camera->transform().localPosition().z;
    offsetY = 0.6f - eng::smath::tan((e - f / 2.f) * std::numbers::pi_v<float> / 180.f) * std::abs(z);
  }
}

Pipe* Level::TakePipe() {
  Pipe* p = pools.pipes.Spawn();
  if (!p) return nullptr;
  eng::Object& o = p->gameObject();
  if (o.parent()) {
    // Back from the pool: it comes out as a fresh copy would, last among the level's children.
    o.setActive(true);
    o.setAsLastSibling();
  }
  return p;
}

void Level::Retire(Pipe* p) {
  p->gameObject().setActive(false);
  retiring.push_back(p);
  ReleaseRetired();
}

void Level::ReleaseRetired() {
  // A pipe goes back to the pool once none of its layers is still shown or waiting.
  std::erase_if(retiring, [this](Pipe* p) {
    for (Layer* layer : p->Layers())
      if (layer->Pipe() == p && layer->InColumn()) return false;
    DespawnObstacle(p->TakeObstacle());
    pools.pipes.Despawn(p);
    return true;
  });
}

Layer* Level::SpawnLayer(eng::Object& pipeObject) {
  if (!poolsReady) return nullptr;
  Layer* layer = pools.layers.Spawn();
  if (!layer) return nullptr;
  eng::Object& o = layer->gameObject();
  // The fruit still parked on a reused layer would show again with it.
  for (int i = o.childCount(); i-- > 0;) o.child(i)->setParent(pools.park.get(), false);
  o.setParent(&pipeObject, false);
  o.setAsLastSibling();
  // Filled while switched off, so its fruit join without being switched on and off again; the
  // column shows it when its turn comes.
  o.setActive(false);
  return layer;
}

Obstacle* Level::SpawnObstacle(ObstacleType type) {
  if (!poolsReady || type == ObstacleType::None) return nullptr;
  ObstaclePool& slot = pools.obstacles[static_cast<std::size_t>(type)];
  Obstacle* obstacle = slot.pool.Spawn();
  if (!obstacle) return nullptr;
  eng::Transform& t = obstacle->transform();
  if (!slot.known) {
    slot.rotation = t.localRotation();
    slot.scale = t.localScale();
    slot.known = true;
  }
  if (!obstacle->gameObject().activeSelf()) {
    // Back from the pool: placed and armed as the template makes it.
    t.setLocalRotation(slot.rotation);
    t.setLocalScale(slot.scale);
    obstacle->lose = false;
    obstacle->gameObject().setParent(nullptr, false);
    obstacle->gameObject().setActive(true);
  }
  return obstacle;
}

void Level::DespawnObstacle(Obstacle* obstacle) {
  if (!obstacle || obstacle->ObstacleType == ObstacleType::None) return;
  obstacle->gameObject().setActive(false);
  pools.obstacles[static_cast<std::size_t>(obstacle->ObstacleType)].pool.Despawn(obstacle);
}

void Level::SpawnPipe(int i) {
  Pipe* p = TakePipe();
  if (!p) return;
  p->SetIndex(i);
  // Parent first, so the pipe's layers are built inside the level's tree.
  p->gameObject().setParent(&gameObject(), false);
  p->Init(patternData->pipes[static_cast<std::size_t>(i)]);
  p->transform().setLocalPosition({0.f, y - p->Length() / 2.f, 0.f});
  y -= p->Length();
  queue.push_back(p);
  for (Layer* layer : p->Layers()) {
    layer->gameObject().setActive(false);
    layer->SetInColumn(true);
    layerQueue.push_back(layer);
  }
}

void Level::SpawnNextPipe() {
  if (finished || !patternData) return;
  ++index;
  if (index < static_cast<int>(patternData->pipes.size())) {
    SpawnPipe(index);
  } else {
    auto next = AssetManager::Instance()->RandomPatternOrNearest();
    if (next && !next->pipes.empty()) {
      patternData = next;
      index = 0;
      SpawnPipe(0);
    }
  }
  if (static_cast<int>(queue.size()) > visiblePipe + 2) {
    Pipe* oldest = queue.front();
    queue.pop_front();
    Retire(oldest);
  }
}

void Level::AddFinish() {
  std::vector<Pipe*> pipes(queue.begin(), queue.end());
  if (pipes.empty()) return;
  // The finish continues the pipe below the one the slicer is in.
  const auto current = std::find(pipes.begin(), pipes.end(), pipe);
  const std::size_t below = current != pipes.end() ? static_cast<std::size_t>(current - pipes.begin()) + 1 : 2;
  const std::size_t a = std::min(below, pipes.size() - 1);
  for (std::size_t i = a + 1; i < pipes.size(); ++i) pipes[i]->gameObject().setActive(false);
  Pipe* finish = AssetManager::Instance()->GetFinishPipe();
  if (!finish) return;
  finish->gameObject().setParent(&gameObject(), false);
  finish->SetRadiusValue(pipes[a]->Radius());
  finish->SetLength(10.f);
  finish->SetRadius();
  const glm::vec3 p = pipes[a]->transform().localPosition();
  finish->transform().setLocalPosition({p.x, p.y - pipes[a]->Length() / 2.f - 10.f / 2.f, p.z});
}

void Level::Step() {
  if (visibleLayerQueue.empty()) return;
  Gameplay* g = KELU_NEED(Gameplay);
  eng::Camera* camera = g ? g->GetCamera() : nullptr;
  if (!camera) return;
  Layer* front = visibleLayerQueue.front();
  if (front->transform().position().y > camera->transform().position().y + offsetY) {
    ReturnLayer(front);
    visibleLayerQueue.pop_front();
    if (!retiring.empty()) ReleaseRetired();
    if (!KeluUtils::IsNullOrEmpty(layerQueue)) {
      Layer* next = layerQueue.front();
      layerQueue.pop_front();
      visibleLayerQueue.push_back(next);
      next->gameObject().setActive(true);
    }
  }
}

void Level::HitLayer(int) {
  Gameplay* g = KELU_NEED(Gameplay);
  if (!g) return;
  if (!g->Touched()) {
    g->Perfect(0);
    return;
  }
  g->SetLayerCount(g->LayerCount() + 1);
  if (g->LayerCount() > g->LayerInLevel() && !finished) {
    finished = true;
    AddFinish();
  }
  g->SetScore(SaturatingAdd(g->Score(), comboCount));
  ++comboScore;
  const int layersInPipe = pipe ? static_cast<int>(pipe->Layers().size()) : 0;
  if (comboScore < layersInPipe) {
    lastPerfect = false;
  } else {
    g->Perfect(comboCount);
    comboCount = std::min(comboCount + 1, 5);
    lastPerfect = true;
  }
}

void Level::ReturnLayer(Layer* layer) {
  layer->Despawn();
  layer->SetInColumn(false);
  pools.layers.Despawn(layer);
}

void Level::Stow(ColumnStock& stock) {
  if (!poolsReady || !pools.park) return;
  for (const RingQueue<Layer*>* column : {&visibleLayerQueue, &layerQueue})
    for (Layer* layer : *column) ReturnLayer(layer);
  visibleLayerQueue.clear();
  layerQueue.clear();
  for (Pipe* p : queue) {
    p->gameObject().setActive(false);
    retiring.push_back(p);
  }
  queue.clear();
  ReleaseRetired();
  // Every pooled pipe carries its pooled layers (their fruit on them) and obstacles along; the
  // finish pipe is not pooled and goes with the scene.
  eng::Object& shelf = stock.Shelf();
  eng::Object& self = gameObject();
  for (int i = self.childCount(); i-- > 0;)
    if (const Pipe* p = self.child(i)->getComponent<Pipe>(); p && !p->isFinish) self.child(i)->setParent(&shelf, false);
  pools.park->setParent(&shelf, false);
  stock.KeepColumn(std::move(pools));
  pools = ColumnPools{};
  poolsReady = false;
}

void Level::Revive() {
  comboScore = 0;
  comboCount = 1;
  lastPerfect = false;
}

}  // namespace Kelu
