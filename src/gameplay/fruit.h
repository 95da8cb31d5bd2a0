#pragma once
// Marks a fruit template and points to its visible model, which decorations turn and scale while
// the fruit object itself places it.
#include "platform/scene/component.h"

namespace eng {
class Transform;
}

namespace Kelu {

class Fruit : public eng::Component {
 public:
  eng::Transform* fruitObject = nullptr;  // the model, a child of the fruit object
};

}  // namespace Kelu
