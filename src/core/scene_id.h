#pragma once
// Screen identifiers and their scene names; the name doubles as the scene asset's name.
#include <array>
#include <cstdint>
#include <string>

namespace Kelu {

enum class SceneID : int32_t {
  GameManager = 0,
  Gameplay = 1,
  Home = 2,
  SlicerShop = 3,
  FruitShop = 4,
  Rate = 5,
  Revive = 6,
  Exit = 7,
  Complete = 8,
  GlobalUI = 9,
  Settings = 10,
  END = 11,
};

enum class SceneOpenType : int32_t { Single = 0, Additive = 1 };

struct SceneNames {
  static constexpr const char* INVALID_SCENE = "InvalidScene";
  static constexpr std::array<const char*, 11> ScenesNameArray = {"GameManager", "Gameplay", "Home",    "SlicerShop",
                                                                  "FruitShop",   "Rate",     "Revive",  "Exit",
                                                                  "Complete",    "GlobalUI", "Settings"};

  // The name for 1 <= id < 11; "InvalidScene" for anything else, GameManager included.
  static std::string GetSceneName(SceneID id) {
    const auto i = static_cast<int32_t>(id);
    if (i < 1 || i >= static_cast<int32_t>(ScenesNameArray.size())) return INVALID_SCENE;
    return ScenesNameArray[static_cast<std::size_t>(i)];
  }
  // Exact, case-sensitive match; END when nothing matches.
  static SceneID GetSceneID(const std::string& name) {
    for (std::size_t i = 0; i < ScenesNameArray.size(); ++i)
      if (name == ScenesNameArray[i]) return static_cast<SceneID>(i);
    return SceneID::END;
  }
};

}  // namespace Kelu
