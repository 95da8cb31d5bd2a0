#pragma once
// The theme being previewed: set by the theme editor, shown on the live game by recolouring the
// background, the obstacles and the slicer. The node is named after the fruit and the theme's
// place in its list ("apple_2").
#include <memory>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace Kelu {

class CurrentTheme : public eng::Component {
 public:
  std::shared_ptr<Kelu::Theme> theme;
  const std::shared_ptr<FruitAsset>& asset() const { return asset_; }

  static CurrentTheme* Instance() { return instance_.get(); }

  void Set(std::shared_ptr<FruitAsset> asset, std::shared_ptr<Kelu::Theme> theme);
  void UpdateName();
  // The author changed the theme: show it on the live level, if there is one.
  void Preview();

  void awake() override { instance_ = this; }
  void onDestroy() override {
    if (instance_.get() == this) instance_.reset();
  }

 private:
  static inline eng::Ref<CurrentTheme> instance_;
  std::shared_ptr<FruitAsset> asset_;
};

}  // namespace Kelu
