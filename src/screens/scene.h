#pragma once
// A full-screen scene. The class itself is the mark: the manager keeps screens of this class in
// its list of visible scenes, every other screen in the popup stack.
#include "screens/scene_base.h"

namespace Kelu {

class Scene : public SceneBase {
 public:
  Scene() = default;
};

}  // namespace Kelu
