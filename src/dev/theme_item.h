#pragma once
// One row of a fruit's theme list: the theme it shows, its gradient (the theme's own, so that
// editing one edits the other) and copies of its two colours.
#include <memory>
#include <string>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace Kelu {

class ThemeItem : public eng::Component {
 public:
  eng::Gradient* backgroundColor = nullptr;
  eng::Color obstacleColor;
  eng::Color slicerColor;

  const std::shared_ptr<Kelu::Theme>& Theme() const { return theme; }

  // Takes the theme's gradient, copies its colours and names the row's node `name`.
  void Set(const std::string& name, std::shared_ptr<Kelu::Theme> theme);

 private:
  std::shared_ptr<Kelu::Theme> theme;
};

}  // namespace Kelu
