#pragma once
// Turns a user-interface image round and round, as a shine behind something worth a look. The
// turn is one endless tween that runs only while the component is active.
#include "platform/scene/entity.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace eng {
class RectNode;
}

namespace Kelu {

class Shine : public eng::Component {
 public:
  eng::Ref<eng::RectNode> image;  // the rectangle that turns
  float time = 9.f;               // seconds per full turn
  eng::Tween tweener;             // the running turn

  void onEnable() override;
  void onDisable() override;
};

}  // namespace Kelu
