#pragma once
// Spins its object at a constant angular speed about the world axes.
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace Kelu {

class AutoRotate : public eng::Component {
 public:
  glm::vec3 speed{0.f};  // degrees per second

  void update() override;
};

}  // namespace Kelu
