#pragma once
// Resource paths named by catalogue items. The slicer models and fruit assets behind the first
// two are loaded by the slicer and the level's asset service; this is the one place that spells
// the prefixes.
#include <string>
#include <string_view>

namespace Kelu::ItemResources {

inline constexpr std::string_view SLICERS = "Slicers/";
inline constexpr std::string_view FRUITS = "Fruits/";
inline constexpr std::string_view SPRITES = "Sprites/";

inline std::string SlicerModel(std::string_view skinId) { return std::string(SLICERS).append(skinId); }
inline std::string FruitAsset(std::string_view fruitId) { return std::string(FRUITS).append(fruitId); }
inline std::string Sprite(std::string_view image) { return std::string(SPRITES).append(image); }

}  // namespace Kelu::ItemResources
