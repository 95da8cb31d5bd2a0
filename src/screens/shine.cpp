#include "screens/shine.h"

#include "platform/scene/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_node.h"

namespace Kelu {

void Shine::onEnable() {
  eng::RectNode* node = image.get();
  if (!node) return;
  // Each turn starts square: a turn resumed from where the last one stopped would run slower and
  // snap back at the end of every loop.
  glm::vec3 angles = node->transform().localEulerAngles();
  node->transform().setLocalEulerAngles({angles.x, angles.y, 0.f});
  // To 360 degrees, not 0: the tween turns a full round instead of standing still.
  tweener = eng::Tweens::localRotateEuler(node->transform(), {0.f, 0.f, 360.f}, time)
                .setLoops(-1, eng::LoopType::Restart)
                .setEase(eng::Ease::Linear);
}

void Shine::onDisable() { tweener.kill(false); }

}  // namespace Kelu
