#pragma once
// One ring of fruit around a pipe. Reports every pass of the slicer to the level and, while the
// player holds, bursts its fruit outward.
#include <glm/vec3.hpp>
#include <vector>

#include "gameplay/euler_turn.h"
#include "platform/scene/component.h"

namespace eng {
class CylinderCollider;
class Transform;
}  // namespace eng

namespace Kelu {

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
  // Moves and turns the fruit of a burst ring.
  void update() override;

  // Room a layer keeps for its ring (the widest designed ring holds 23 fruit), so a layer back
  // from the pool for a wider ring than before does not allocate.
  static constexpr int RING_ROOM = 40;
  // How long the fruit of a burst ring fly outward.
  static constexpr float FLIGHT_TIME = 2.2f;

  std::vector<eng::Transform*> childs;
  eng::CylinderCollider* trigger = nullptr;  // set by the template

 private:
  // One fruit of a burst ring: eased from its place out to from + by, and from its Euler angles
  // (degrees, as read back) to turnTo in turnTime seconds.
  struct Flight {
    eng::Transform* fruit;
    glm::vec3 from, by;
    EulerTurn turn;
    glm::vec3 turnTo;
    float turnTime;
  };

  std::vector<Flight> flights;
  float flown = 0.f;  // seconds since the burst
  int index = 0;
  Kelu::Pipe* pipe = nullptr;
  int numberObjectsPerRound = 18;
  bool inColumn = false;
};

}  // namespace Kelu
