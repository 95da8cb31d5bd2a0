#pragma once
// The screen component of the gameplay scene asset (the 3D play field). A new level or a retry
// reloads this scene, so it does not survive closing: every reload builds a fresh play field.
#include "screens/scene.h"

namespace Kelu {

class GameplayScene : public Scene {
 public:
  GameplayScene() { aliveAfterClose = false; }
};

}  // namespace Kelu
