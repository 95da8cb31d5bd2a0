#pragma once
// A collar around a pipe (in-ring: pass it wide) or a rotating ring outside it (out-ring: any
// contact ends the run). Each ends at most one run.
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/level_assets.h"
#include "platform/scene/component.h"

namespace eng {
class MeshRenderer;
}

namespace Kelu {

class Obstacle : public eng::Component {
 public:
  void start() override;
  void update() override;
  void onTriggerStay(eng::Collider& other) override;
  void onTriggerEnter(eng::Collider& other) override;

  Kelu::ObstacleType ObstacleType = Kelu::ObstacleType::InRing;
  std::vector<eng::MeshRenderer*> renderers;
  glm::vec3 speed{0.f};
  bool lose = false;
};

}  // namespace Kelu
