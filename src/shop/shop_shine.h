#pragma once
// Turns its node steadily about the screen axis: the rays behind the selected item.
#include "platform/scene/component.h"

namespace Kelu {

class ShopShine : public eng::Component {
 public:
  float degreesPerSecond = 40.f;

  void update() override;
};

}  // namespace Kelu
