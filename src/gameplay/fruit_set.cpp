#include "gameplay/fruit_set.h"

#include <cmath>
#include <numbers>

#include "gameplay/fruit.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace Kelu {

void FruitSet::start() {
  float a = 1.f;
  if (radius > startScaleRadius) {
    a = (radius - startScaleRadius) * 0.25f / startScaleRadius + 1.f;
    objectSize *= a;
  }
  // Halves go to the even neighbour under the default rounding mode.
  numberObjectsPerRound =
      static_cast<int>(std::nearbyint(radius * 2.f * std::numbers::pi_v<float> / objectSize)) + startNumber;
  if (!template_) return;

  eng::Random& random = eng::Runtime::current().random();
  const int n = numberObjectsPerRound;
  for (int i = 0; i < numberRows; ++i) {
    if (n <= 0) continue;
    // Odd rows start about half a step later, so neighbouring rings interlock.
    const int d = i % 2 == 1 ? 180 / n : 0;
    // Whole-degree steps: 35 fruits at 10 degrees each leave a 10-degree gap in the ring.
    const int step = 360 / n;
    for (int j = 0; j < n; ++j) {
      eng::Object* copy = template_.instantiate(&gameObject());
      if (!copy) continue;
      eng::Transform* model = nullptr;
      if (Fruit* fruit = copy->getComponent<Fruit>()) model = fruit->fruitObject;
      if (model) model->setLocalPosition({radius, 0.f, 0.f});
      copy->transform().setLocalPosition({0.f, static_cast<float>(i) * rowDistance, 0.f});
      if (model) {
        model->setLocalEulerAngles({0.f, 0.f, baseRotation + random.range(-randomAngle, randomAngle)});
        model->setLocalScale(glm::vec3(a * (1.f + random.range(-randomSize, randomSize))));
      }
      const float angle =
          random.range(-randomPosition, randomPosition) + static_cast<float>(d) + static_cast<float>(j * step);
      copy->transform().setEulerAngles({0.f, angle, 0.f});
    }
  }
}

}  // namespace Kelu
