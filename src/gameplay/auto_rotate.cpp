#include "gameplay/auto_rotate.h"

#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace Kelu {

// Smoothed frame time, so a single long frame does not jerk the spin.
void AutoRotate::update() {
  const float dt = eng::Runtime::current().time().smoothDeltaTime();
  transform().setEulerAngles(transform().eulerAngles() + speed * dt);
}

}  // namespace Kelu
