#pragma once
// The shop catalogue as authored: slicer skins and fruit kinds. Loaded from the "ShopData"
// record (assets/ShopData.json):
//   {"characterSkins": [{"id", "price", "image", "levelToUnlock", "order"}...], "fruits": [...]}
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "data/shop_item_data.h"
#include "platform/scene/component.h"

namespace Kelu {

class ShopData : public eng::Component {
 public:
  static constexpr const char* RESOURCE = "ShopData";

  std::vector<CharacterSkin> characterSkins;
  std::vector<FruitItem> fruits;

  // Fills both lists from the record. Missing members read as 0 or empty text; entries that are
  // not objects, or members of the wrong type, are skipped with a warning.
  void Load(const nlohmann::json& record);
};

}  // namespace Kelu
