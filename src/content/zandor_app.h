#pragma once
// The game as the hosts see it: its scenes and templates, and the first scene.
#include "platform/host/common/app.h"

namespace Kelu {

class ZandorApp : public eng::App {
 public:
  void start(eng::Runtime& runtime) override;
  std::string firstScene() const override { return "GameManager"; }
};

}  // namespace Kelu
