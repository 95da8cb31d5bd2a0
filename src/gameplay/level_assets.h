#pragma once
// Authored records of the play field: pipe designs, level patterns, colour themes, fruit kinds.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/gradient.h"
#include "platform/scene/resources.h"

namespace eng {
class Sprite;
}

namespace Kelu {

enum class ObstacleType : int32_t { None = 0, InRing = 1, OutRing = 2 };
const char* ObstacleTypeName(ObstacleType type);

struct PipeData {
  float radius = 1.f;
  Kelu::ObstacleType ObstacleType = Kelu::ObstacleType::None;
  bool obstacleInTop = false;
};

struct PatternData {
  std::vector<PipeData> pipes;
  int minLevel = 0;
  int maxLevel = 0;
};

struct PatternList {
  std::vector<std::shared_ptr<PatternData>> patterns;
};

struct Theme {
  eng::Gradient backgroundColor;
  eng::Color obstacleColor;
  eng::Color slicerColor;
};

struct FruitAsset {
  std::string name;  // equals the fruit's catalogue id
  eng::Prefab fruit;
  eng::Prefab decoration;  // the same fruit as a template with a Fruit component, for screens
  float radius = 0.f;
  // Shared records: the theme editor's rows and the live preview hold the very themes listed here.
  std::vector<std::shared_ptr<Theme>> themes;
  std::shared_ptr<eng::Sprite> sprite;
  std::shared_ptr<eng::Sprite> basket;
  eng::Prefab leafFx;
  float objectSize = 0.2f;
  float baseRotation = 15.f;
  float randomAngle = 10.f;
  float randomPosition = 5.f;
  float randomSize = 0.15f;
  int minAmount = 5;
  float rowDistance = 0.5f;
  float startScaleRadius = 0.5f;
  float baseScale = 1.f;
  float slicerSize = 1.3f;
};

// Readers for the JSON forms under assets/ (PatternList.json, Fruits/<id>.json). Missing members
// keep the record's defaults; a member of the wrong type is skipped.
PatternList ParsePatternList(const nlohmann::json& json);
void ReadFruitAsset(const nlohmann::json& json, FruitAsset& out);
Theme ParseTheme(const nlohmann::json& json);

}  // namespace Kelu
