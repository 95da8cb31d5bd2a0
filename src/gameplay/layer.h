#pragma once
// One ring of fruit around a pipe. Reports every pass of the slicer to the level and, while the
// player holds, bursts its fruit outward.
#include <vector>

#include "platform/scene/component.h"

namespace eng {
class CylinderCollider;
class Transform;
}  // namespace eng

namespace Kelu {

class FruitFlight;
class Pipe;

class Layer : public eng::Component {
 public:
  void Init(float radius);
  void Break();
  void Despawn();

  int Index() const { return index; }
  void SetIndex(int i) { index = i; }
  Kelu::Pipe* Pipe() const { return pipe; }
  void SetPipe(Kelu::Pipe* p) { pipe = p; }
  int NumberObjectsPerRound() const { return numberObjectsPerRound; }
  // Waiting for its turn in the level's window or shown there; its pipe is not reused meanwhile.
  bool InColumn() const { return inColumn; }
  void SetInColumn(bool value) { inColumn = value; }

  void onTriggerEnter(eng::Collider& other) override;

  // Room a layer keeps for its ring (the widest designed ring holds 23 fruit), so a layer back
  // from the pool for a wider ring than before does not allocate.
  static constexpr int RING_ROOM = 40;

  std::vector<eng::Transform*> childs;
  eng::CylinderCollider* trigger = nullptr;  // set by the template

 private:
  void MakeFlight();  // once, switched off

  FruitFlight* flight = nullptr;  // made at the first Init (or burst), on only while its fruit fly
  int index = 0;
  Kelu::Pipe* pipe = nullptr;
  int numberObjectsPerRound = 18;
  bool inColumn = false;
};

}  // namespace Kelu
