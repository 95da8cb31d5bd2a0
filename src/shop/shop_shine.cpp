#include "shop/shop_shine.h"

#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace Kelu {

// Unscaled time: the shine keeps turning while the game is paused behind the shop.
void ShopShine::update() {
  const float dt = eng::Runtime::current().time().unscaledDeltaTime();
  transform().rotate({0.f, 0.f, -degreesPerSecond * dt});
}

}  // namespace Kelu
