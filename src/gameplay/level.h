#pragma once
// The column of one level: lays pipes from a pattern, adds one below on every pipe entry, shows a
// moving window of layers and recycles those that left the view, scores cuts and combos, and
// places the finish pipe once enough layers are cut.
#include <deque>
#include <memory>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace Kelu {

class Pipe;
class Layer;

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
  const std::deque<Pipe*>& Queue() const { return queue; }
  const std::deque<Layer*>& VisibleLayers() const { return visibleLayerQueue; }
  const std::deque<Layer*>& WaitingLayers() const { return layerQueue; }
  const PatternData* Pattern() const { return patternData.get(); }

  std::shared_ptr<PatternData> patternData;
  float y = 3.f;
  int visiblePipe = 3;
  int visibleLayer = 28;

 private:
  void SpawnPipe(int i);

  Pipe* pipe = nullptr;
  std::deque<Pipe*> queue;
  std::deque<Layer*> layerQueue;
  std::deque<Layer*> visibleLayerQueue;
  float offsetY = 0.f;
  int index = 0;
  int comboScore = 0;
  int comboCount = 1;
  bool lastPerfect = false;
  bool finished = false;
};

}  // namespace Kelu
