#pragma once
// One segment of the column: a cylinder of a designed radius and a random length that carries a
// stack of fruit layers and at most one obstacle near an end.
#include <vector>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace eng {
class CylinderCollider;
class Object;
}  // namespace eng

namespace Kelu {

class Layer;
class Obstacle;

class Pipe : public eng::Component {
 public:
  void Init(const PipeData& pipeData);
  // The model's scale follows the radius and length (the model is 1 wide and 2 high unscaled);
  // the trigger the slicer meets follows them too.
  void SetRadius();
  void InitFinish() { SetRadius(); }

  float Radius() const { return radius; }
  void SetRadiusValue(float r) { radius = r; }
  float Length() const { return length; }
  void SetLength(float l) { length = l; }
  Kelu::ObstacleType ObstacleType() const { return obstacleType; }
  int Index() const { return index; }
  void SetIndex(int i) { index = i; }
  const std::vector<Layer*>& Layers() const { return layers; }
  // The obstacle placed by the last Init (null for none), until it is handed over.
  Obstacle* CurrentObstacle() const { return obstacle; }
  // The obstacle placed by the last Init, handed over when the pipe is reused.
  Obstacle* TakeObstacle() {
    Obstacle* o = obstacle;
    obstacle = nullptr;
    return o;
  }

  // Set by the template.
  eng::Object* model = nullptr;
  eng::CylinderCollider* trigger = nullptr;
  bool isFinish = false;
  float obstacleSize = 0.2f;
  float gap = 0.625f;

 private:
  float radius = 0.f;
  float length = 0.f;
  Kelu::ObstacleType obstacleType = Kelu::ObstacleType::None;
  int index = 0;
  std::vector<Layer*> layers;
  Obstacle* obstacle = nullptr;
  float authoredObstacleSize = -1.f;  // obstacleSize as the template set it, before an Init scaled it
};

}  // namespace Kelu
