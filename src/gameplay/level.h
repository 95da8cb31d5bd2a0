#pragma once
// The column of one level: lays pipes from a pattern, adds one below on every pipe entry, shows a
// moving window of layers and recycles those that left the view, scores cuts and combos, and
// places the finish pipe once enough layers are cut.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "core/ring_queue.h"
#include "gameplay/column_stock.h"
#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace eng {
class Object;
}

namespace Kelu {

class Pipe;
class Layer;
class Obstacle;

class Level : public eng::Component {
 public:
  void Init();
  void SpawnNextPipe();
  void AddFinish();
  void Step();
  void HitLayer(int i);
  void Revive();

  Pipe* CurrentPipe() const { return pipe; }
  void SetCurrentPipe(Pipe* p) {
    pipe = p;
    comboScore = 0;
  }
  int Index() const { return index; }
  int ComboCount() const { return comboCount; }
  void SetComboCount(int c) { comboCount = c; }
  bool LastPerfect() const { return lastPerfect; }
  bool Finished() const { return finished; }
  int ComboScore() const { return comboScore; }
  float OffsetY() const { return offsetY; }
  const RingQueue<Pipe*>& Queue() const { return queue; }
  const RingQueue<Layer*>& VisibleLayers() const { return visibleLayerQueue; }
  const RingQueue<Layer*>& WaitingLayers() const { return layerQueue; }
  // Pipes, layers and obstacles are reused once they have left the column, as the fruit are.
  Layer* SpawnLayer(eng::Object& pipe);
  Obstacle* SpawnObstacle(Kelu::ObstacleType type);
  void DespawnObstacle(Obstacle* obstacle);
  const PatternData* Pattern() const { return patternData.get(); }
  // The scene is going: every pipe, layer and obstacle goes back to its pool, and the pools and
  // their objects to the stock, for the next level.
  void Stow(ColumnStock& stock);

  std::shared_ptr<PatternData> patternData;
  float y = 3.f;
  int visiblePipe = 3;
  int visibleLayer = 28;

 private:
  void SpawnPipe(int i);
  Pipe* TakePipe();
  void Retire(Pipe* p);
  void ReleaseRetired();
  // Out of the column and back to its pool.
  void ReturnLayer(Layer* layer);

  Pipe* pipe = nullptr;
  RingQueue<Pipe*> queue;
  RingQueue<Layer*> layerQueue{64};
  RingQueue<Layer*> visibleLayerQueue{64};
  ColumnPools pools;
  std::vector<Pipe*> retiring;  // out of the column, some layers still shown
  bool poolsReady = false;
  float offsetY = 0.f;
  int index = 0;
  int comboScore = 0;
  int comboCount = 1;
  bool lastPerfect = false;
  bool finished = false;
};

}  // namespace Kelu
