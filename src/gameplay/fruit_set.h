#pragma once
// A static cylinder of fruit rings, stacked upward, built once out of fresh copies of a fruit
// template (not the level's pool) with the same kind of tilt, size and angle jitter as the play
// field's layers. Angle steps are whole degrees, so a ring may leave a small gap.
#include "platform/scene/component.h"
#include "platform/scene/resources.h"

namespace Kelu {

class FruitSet : public eng::Component {
 public:
  eng::Prefab template_;  // a template with a Fruit component ("template" is a keyword)
  float radius = 0.f;
  int numberObjectsPerRound = 18;  // recomputed by the build
  float randomPosition = 2.f;      // ± degrees of angle per fruit
  float objectSize = 0.2f;         // arc one fruit takes at scale 1; scaled up by the build
  int numberRows = 20;
  float rowDistance = 0.1f;
  float baseRotation = 15.f;  // tilt of every model about its local z, degrees
  float randomAngle = 5.f;    // ± degrees added to the tilt
  float randomSize = 0.1f;    // ± relative change of a fruit's scale
  int startNumber = 10;       // fruits added to every ring on top of the computed count
  float startScaleRadius = 0.5f;

  void start() override;
};

}  // namespace Kelu
