/*
 * Forwards to SceneNames, so GameManager and END both give "InvalidScene".
 */
#pragma once
#include <string>

#include "core/scene_id.h"

namespace Kelu {

struct ExtentionHelpers {
  static std::string GetName(SceneID scene) { return SceneNames::GetSceneName(scene); }
};

}  // namespace Kelu
