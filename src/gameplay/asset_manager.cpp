/*
 * Finds and hands out what a level is built from: patterns chosen by player level, fresh copies of
 * pipe and obstacle prefabs, fruit assets and two materials. Patterns and materials are loaded on
 * first use and then kept, while each pipe or obstacle call makes a new object.
 */
#include "gameplay/asset_manager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/kelu_utils.h"
#include "core/need.h"
#include "data/profile.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"
#include "platform/scene/runtime.h"

namespace Kelu {
namespace {

int PlayerLevel() {
  Profile* profile = KELU_NEED(Profile);
  return profile ? profile->Level() : 1;
}

// A bound of 0 means no limit and both ends count: minLevel 3 with maxLevel 0 allows level 3 and
// up.
bool Allows(const PatternData& p, int level) {
  return (p.minLevel == 0 || level >= p.minLevel) && (p.maxLevel == 0 || level <= p.maxLevel);
}

// Null when the prefab can't be instantiated or its object has no T. The copy starts without a
// parent.
template <class T>
T* Copy(const std::string& path) {
  eng::Object* copy = eng::Runtime::current().resources().prefab(path).instantiate(nullptr);
  return copy ? copy->getComponent<T>() : nullptr;
}

}  // namespace

const PatternList& AssetManager::Patterns() {
  // A list handed in beforehand is used as it is; without the JSON the list is empty, not null.
  if (!patterns) {
    patterns = std::make_shared<PatternList>();
    if (const nlohmann::json* json = eng::Runtime::current().resources().json("PatternList"))
      *patterns = ParsePatternList(*json);
  }
  return *patterns;
}

std::shared_ptr<PatternData> AssetManager::RandomPattern() {
  const int level = PlayerLevel();
  if (!patternList) {
    patternList = std::make_shared<PatternList>();
    for (const auto& p : Patterns().patterns) patternList->patterns.push_back(p);  // shared, not copied
  }
  // Filtered anew for each draw, as the player's level can change in between.
  allowed.clear();
  for (const auto& p : patternList->patterns)
    if (Allows(*p, level)) allowed.push_back(p);
  if (allowed.empty()) return nullptr;
  return KeluUtils::GetRandomElement(allowed);
}

// The first call also fills patternList, which the search below reads. At level 12, a range of 5
// to 10 is 2 away and one starting at 15 is 3 away, so the first wins. Ties go to the earlier
// pattern, those without pipes are passed over, and null remains possible.
std::shared_ptr<PatternData> AssetManager::RandomPatternOrNearest() {
  if (auto p = RandomPattern()) return p;
  const int level = PlayerLevel();
  std::shared_ptr<PatternData> nearest;
  int best = std::numeric_limits<int>::max();
  for (const auto& p : patternList->patterns) {
    const int below = p->minLevel > 0 && level < p->minLevel ? p->minLevel - level : 0;
    const int above = p->maxLevel > 0 && level > p->maxLevel ? level - p->maxLevel : 0;
    const int distance = std::max(below, above);
    if (distance < best && !p->pipes.empty()) {
      best = distance;
      nearest = p;
    }
  }
  return nearest;
}

Pipe* AssetManager::GetPipe() { return Copy<Pipe>("Pipe"); }
Pipe* AssetManager::GetFinishPipe() { return Copy<Pipe>("FinishPipe"); }

Obstacle* AssetManager::GetObstacle(ObstacleType type) {
  if (type == ObstacleType::None) return nullptr;
  return Copy<Obstacle>(std::string("Obstacle") + ObstacleTypeName(type));
}

std::shared_ptr<FruitAsset> AssetManager::Fruit() {
  Profile* profile = KELU_NEED(Profile);
  pickedFruit.clear();
  std::string id;
  if (profile) {
    if (profile->FruitName().empty()) {
      id = profile->RandomFruit();
    } else {
      // The pick is copied before it is cleared in the profile, so the next build draws a random
      // fruit.
      id = pickedFruit = profile->FruitName();
      profile->SetFruitName("");
    }
  }
  return GetFruit(id);
}

std::shared_ptr<FruitAsset> AssetManager::GetFruit(const std::string& fruitName) {
  return eng::Runtime::current().resources().asset<FruitAsset>("Fruits/" + fruitName);
}

// Hands out one clone, so recolouring it leaves the loaded asset as it was. While the asset is
// missing the result is null and the next call tries again.
const eng::MaterialPtr& AssetManager::ObstacleMaterial() {
  if (!obstacleMaterial) obstacleMaterial = eng::Runtime::current().resources().asset<eng::Material>("Obstacle");
  if (!_obstacleMaterial && obstacleMaterial) _obstacleMaterial = obstacleMaterial->clone();
  return _obstacleMaterial;
}

const eng::MaterialPtr& AssetManager::SlicerMaterial() {
  if (!slicerMaterial) slicerMaterial = eng::Runtime::current().resources().asset<eng::Material>("slicer");
  if (!_slicerMaterial && slicerMaterial) _slicerMaterial = slicerMaterial->clone();
  return _slicerMaterial;
}

}  // namespace Kelu
