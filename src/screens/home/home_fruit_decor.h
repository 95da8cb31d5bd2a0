#pragma once
// The slowly turning ring of the level's fruit around the home screen's title: a short FruitSet
// column on a stage of its own, seen only by the stage's camera. It grows in and out with the
// screen's fade and is built afresh at every opening, so that it shows the fruit of the level
// waiting to start; closing the screen destroys it, so nothing of it runs while the level plays.
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {
class Group;
class Object;
}  // namespace eng

namespace Kelu {

class HomeFruitDecor : public eng::Component {
 public:
  // Editor references, set by BuildHomeScene.
  eng::Ref<eng::Object> stage;     // the stage with its camera, under the screen's root
  eng::Ref<eng::Group> fade;       // the screen's group, whose opacity the column's size follows
  glm::vec3 turn{0.f, 18.f, 0.f};  // degrees per second
  float radius = 1.f;
  int rows = 5;

  // The column of the current opening; empty while none is built.
  eng::Object* Column() const { return column.get(); }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void Build();

  eng::Ref<eng::Object> column;
};

}  // namespace Kelu
