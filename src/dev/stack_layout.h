#pragma once
// Lays its children out top down, one every `spacing` canvas units, each frame before the user
// interface is drawn. With `visible` set only that many are shown, starting at child `first`.
#include "platform/scene/component.h"

namespace Kelu {

class StackLayout : public eng::Component {
 public:
  float spacing = 100.f;
  int visible = 0;  // 0: all
  int first = 0;

  void Arrange();
  void lateUpdate() override { Arrange(); }
};

}  // namespace Kelu
