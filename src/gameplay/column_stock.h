#pragma once
// The column's pools outlive the gameplay scene: when a level's scene is torn down, its pipes,
// layers, obstacles and fruit go back to their pools and are kept here, out of sight, and the
// next level takes them instead of building them again.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "core/object_pool.h"
#include "core/singleton.h"

namespace Kelu {

class Pipe;
class Layer;
class Obstacle;

// A pool's template and the placement its fresh copies start from.
struct ObstaclePool {
  ObjectPool<Obstacle> pool;
  bool known = false;
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
};

// Everything a level reuses, all of it handed back: nothing is out in a column.
struct ColumnPools {
  ObjectPool<Pipe> pipes;
  ObjectPool<Layer> layers;
  std::array<ObstaclePool, 3> obstacles;  // by ObstacleType
  eng::Ref<eng::Object> park;             // fruit left on layers shown again
};

class ColumnStock : public Singleton<ColumnStock> {
 public:
  // Where kept objects wait: an inactive object that survives scene loads.
  eng::Object& Shelf();

  // The pools kept from the last level, once; none before the first level ends.
  std::optional<ColumnPools> TakeColumn();
  // Its objects must already be on the shelf.
  void KeepColumn(ColumnPools pools);

  // The kept pool of this fruit kind, or a new one.
  ObjectPool<eng::Object> TakeFruit(const eng::Prefab& kind, int capacity);
  // Only the kinds of the last few levels are kept: the copies of older ones are destroyed.
  void KeepFruit(ObjectPool<eng::Object> pool);

  // Lets every kept copy go (destroyed at the end of the frame): the next level builds afresh.
  void Release();

  static constexpr std::size_t kFruitKindsKept = 8;

 private:
  eng::Ref<eng::Object> shelf;
  std::optional<ColumnPools> column;
  std::vector<ObjectPool<eng::Object>> fruit;  // the most recently kept last
};

}  // namespace Kelu
