/*
 * Keeps the chosen fruit and theme together, names its node after them, and on Preview pushes the
 * theme's colours into the running game's background and materials.
 */
#include "dev/current_theme.h"

#include <algorithm>
#include <string>

#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gradient_background.h"
#include "platform/scene/object.h"

namespace Kelu {

void CurrentTheme::Set(std::shared_ptr<FruitAsset> asset, std::shared_ptr<Kelu::Theme> t) {
  asset_ = std::move(asset);
  theme = std::move(t);
  UpdateName();
}

void CurrentTheme::UpdateName() {
  int index = -1;
  if (asset_) {
    const auto& themes = asset_->themes;
    // Themes are matched by pointer, not by colour. A null theme, or one outside the list, leaves
    // -1, so with no fruit the node is called "_-1".
    if (auto it = std::find(themes.begin(), themes.end(), theme); it != themes.end() && theme)
      index = static_cast<int>(it - themes.begin());
  }
  gameObject().setName((asset_ ? asset_->name : std::string()) + "_" + std::to_string(index));
}

void CurrentTheme::Preview() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || !theme) return;
  if (GradientBackground* background = gameplay->Background()) background->SetGradient(theme->backgroundColor);
  if (AssetManager* assets = AssetManager::Instance()) {
    if (const auto& m = assets->ObstacleMaterial()) m->setColor(theme->obstacleColor);
    if (const auto& m = assets->SlicerMaterial()) m->setColor(theme->slicerColor);
  }
}

}  // namespace Kelu
