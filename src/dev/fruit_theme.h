#pragma once
// A fruit kind's colour themes as a list of child rows (ThemeItem), named by position: 0, 1, 2...
// Adding appends a theme and its row; removing drops both and renames the rest a frame later,
// once the removed row's node is gone.
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/level_assets.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace Kelu {

class ThemeItem;

class FruitTheme : public eng::Component {
 public:
  const std::shared_ptr<FruitAsset>& Asset() const { return asset; }
  // The shared materials of the fruit's model, taken when the list is built.
  std::vector<eng::MaterialPtr> materials;

  void Init(std::shared_ptr<FruitAsset> asset);
  ThemeItem* AddThemeObject(int i, std::shared_ptr<Theme> theme);
  // A new theme with a default gradient and black obstacle and slicer colours.
  ThemeItem* AddTheme();
  void Remove(ThemeItem* item);

  // The authoring panel dresses each new row, and hears when the rows were renamed.
  std::function<void(ThemeItem&)> onRowAdded;
  std::function<void()> onRowsRenamed;

 private:
  eng::Routine RefreshAfterItemRemoval();

  std::shared_ptr<FruitAsset> asset;
};

}  // namespace Kelu
