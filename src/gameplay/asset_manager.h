#pragma once
// The one place that knows the resource paths of the level's building blocks: patterns, pipe,
// layer and obstacle templates, fruit kinds, and the two materials the theme recolours.
#include <memory>
#include <string>

#include "core/singleton.h"
#include "gameplay/level_assets.h"
#include "platform/render/material.h"

namespace Kelu {

class Pipe;
class Obstacle;

class AssetManager : public Singleton<AssetManager> {
 public:
  // A pattern allowed at the player's level, at random; null when none is allowed.
  std::shared_ptr<PatternData> RandomPattern();
  // Like RandomPattern, but when no pattern fits the level it takes the one whose range lies
  // nearest, so a gap in the authored content never stops a level from being built.
  std::shared_ptr<PatternData> RandomPatternOrNearest();
  const PatternList& Patterns();

  Pipe* GetPipe();
  Pipe* GetFinishPipe();
  Obstacle* GetObstacle(ObstacleType type);

  // The fruit kind for the level being built; a fruit picked in the shop is used for one build.
  std::shared_ptr<FruitAsset> Fruit();
  // The shop's pick that the last level build took; empty when it drew a random owned fruit.
  const std::string& PickedFruitOfLastBuild() const { return pickedFruit; }
  std::shared_ptr<FruitAsset> GetFruit(const std::string& fruitName);

  const eng::MaterialPtr& ObstacleMaterial();
  const eng::MaterialPtr& SlicerMaterial();

  // Set in the editor in the mainstream engines; tests may hand their own list in.
  std::shared_ptr<PatternList> patterns;
  eng::MaterialPtr obstacleMaterial;
  eng::MaterialPtr slicerMaterial;

 private:
  std::shared_ptr<PatternList> patternList;
  std::vector<std::shared_ptr<PatternData>> allowed;  // kept between draws, so a draw does not allocate
  std::string pickedFruit;
  eng::MaterialPtr _obstacleMaterial;
  eng::MaterialPtr _slicerMaterial;
};

}  // namespace Kelu
