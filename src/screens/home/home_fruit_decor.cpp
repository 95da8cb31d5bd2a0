/*
 * Builds the column on enabling, or from a later lateUpdate once the gameplay has a fruit with a
 * decoration, then sizes it each frame until disabling destroys it.
 */
#include "screens/home/home_fruit_decor.h"

#include <algorithm>

#include "gameplay/auto_rotate.h"
#include "gameplay/fruit_set.h"
#include "gameplay/gameplay.h"
#include "gameplay/level_assets.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/ui/group.h"

namespace Kelu {

void HomeFruitDecor::onEnable() { Build(); }

void HomeFruitDecor::onDisable() {
  eng::destroy(column);
  column = nullptr;
}

void HomeFruitDecor::Build() {
  eng::Object* s = stage.get();
  if (column || !s) return;
  Gameplay* gameplay = Gameplay::Instance();
  const FruitAsset* fruit = gameplay ? gameplay->FruitAsset().get() : nullptr;
  if (!fruit || !fruit->decoration) return;
  eng::Object* c = eng::Object::create("FruitColumn", s);
  // Zero until lateUpdate applies the fade, so the column cannot flash at full size.
  c->transform().setLocalScale(glm::vec3(0.f));
  auto* set = c->addComponent<FruitSet>();
  set->template_ = fruit->decoration;
  set->radius = radius;
  set->numberRows = rows;
  c->addComponent<AutoRotate>()->speed = turn;
  column = c;
}

void HomeFruitDecor::lateUpdate() {
  // The level's fruit kind may be chosen after the screen opened.
  if (!column) Build();
  eng::Object* c = column.get();
  if (!c) return;
  const float a = std::clamp(fade ? fade->alpha() : 1.f, 0.f, 1.f);
  // Smoothstep eases both ends: an opacity of 0.25 gives 0.0625 * 2.5, about 0.16 of full size.
  c->transform().setLocalScale(glm::vec3(a * a * (3.f - 2.f * a)));
}

}  // namespace Kelu
