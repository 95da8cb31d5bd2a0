#pragma once
// The fruit kinds whose themes are being edited (filled once, when the editor is first opened).
#include <memory>
#include <vector>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace Kelu {

class ThemeEditor : public eng::Component {
 public:
  ThemeEditor() { fruits.reserve(10); }

  std::vector<std::shared_ptr<FruitAsset>> fruits;
  bool initialized = false;
};

}  // namespace Kelu
