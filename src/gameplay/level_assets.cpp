/*
 * Turns parsed JSON into the game's pattern, theme and fruit records. Each parser starts from a
 * default record and lets small helpers overwrite a field only when the JSON holds a value of a
 * usable kind, so partial data still gives a complete record. Patterns and themes are handed out
 * through shared pointers.
 */
#include "gameplay/level_assets.h"

#include <nlohmann/json.hpp>

namespace Kelu {
namespace {

template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // Bool must be tested first because it also counts as arithmetic; otherwise a JSON true would
  // fail the number check and be dropped. A fraction read into an int field loses its decimals, so
  // 2.7 becomes 2.
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (it->is_number()) out = it->get<T>();
  }
}

// Takes the colour whole or not at all: one element that is not a number rejects the array. Three
// elements give an alpha of 1.
eng::Color readColor(const nlohmann::json& j, eng::Color fallback) {
  if (!j.is_array() || j.size() < 3) return fallback;
  for (const auto& v : j)
    if (!v.is_number()) return fallback;
  const float a = j.size() > 3 ? j[3].get<float>() : 1.f;
  return eng::Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), a};
}

}  // namespace

const char* ObstacleTypeName(ObstacleType type) {
  switch (type) {
    case ObstacleType::None: return "None";
    case ObstacleType::InRing: return "InRing";
    case ObstacleType::OutRing: return "OutRing";
  }
  return "None";
}

PatternList ParsePatternList(const nlohmann::json& json) {
  PatternList list;
  auto patterns = json.find("patterns");
  if (patterns == json.end() || !patterns->is_array()) return list;
  for (const auto& p : *patterns) {
    if (!p.is_object()) continue;
    auto pattern = std::make_shared<PatternData>();
    read(p, "minLevel", pattern->minLevel);
    read(p, "maxLevel", pattern->maxLevel);
    if (auto pipes = p.find("pipes"); pipes != p.end() && pipes->is_array()) {
      for (const auto& d : *pipes) {
        if (!d.is_object()) continue;
        PipeData pipe;
        read(d, "radius", pipe.radius);
        int type = 0;
        read(d, "ObstacleType", type);
        // The range is checked before the cast so the enum holds a named value; a 3, for instance,
        // leaves the pipe at None.
        if (type >= 0 && type <= 2) pipe.ObstacleType = static_cast<ObstacleType>(type);
        read(d, "obstacleInTop", pipe.obstacleInTop);
        pattern->pipes.push_back(pipe);
      }
    }
    list.patterns.push_back(std::move(pattern));
  }
  return list;
}

Theme ParseTheme(const nlohmann::json& json) {
  Theme theme{eng::Gradient(eng::colors::white, eng::colors::white), eng::colors::white, eng::colors::white};
  if (!json.is_object()) return theme;
  if (auto bg = json.find("backgroundColor"); bg != json.end() && bg->is_object()) {
    // A missing member comes back as a null value, which readColor answers with its fallback. Top
    // falls back to bottom, so giving only bottom makes a flat background.
    const eng::Color bottom = readColor(bg->value("bottom", nlohmann::json()), eng::colors::white);
    const eng::Color top = readColor(bg->value("top", nlohmann::json()), bottom);
    theme.backgroundColor = eng::Gradient(bottom, top);
  }
  theme.obstacleColor = readColor(json.value("obstacleColor", nlohmann::json()), eng::colors::white);
  theme.slicerColor = readColor(json.value("slicerColor", nlohmann::json()), eng::colors::white);
  return theme;
}

void ReadFruitAsset(const nlohmann::json& json, FruitAsset& out) {
  if (!json.is_object()) return;
  read(json, "radius", out.radius);
  read(json, "objectSize", out.objectSize);
  read(json, "baseRotation", out.baseRotation);
  read(json, "randomAngle", out.randomAngle);
  read(json, "randomPosition", out.randomPosition);
  read(json, "randomSize", out.randomSize);
  read(json, "minAmount", out.minAmount);
  read(json, "rowDistance", out.rowDistance);
  read(json, "startScaleRadius", out.startScaleRadius);
  read(json, "baseScale", out.baseScale);
  read(json, "slicerSize", out.slicerSize);
  // Themes are appended to those already in the record, and an entry that is not an object still
  // takes its place as an all-white theme.
  if (auto themes = json.find("themes"); themes != json.end() && themes->is_array())
    for (const auto& t : *themes) out.themes.push_back(std::make_shared<Theme>(ParseTheme(t)));
}

}  // namespace Kelu
