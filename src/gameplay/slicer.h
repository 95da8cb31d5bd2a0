#pragma once
// The player's cutting ring. Holding tightens it toward the current pipe and spins it fast;
// releasing widens it to full size. It checks every pipe it reaches and wins at the finish pipe.
#include <glm/vec3.hpp>

#include "platform/render/curve.h"
#include "platform/scene/component.h"

namespace eng {
class Object;
class ParticleSystem;
}  // namespace eng

namespace Kelu {

class Slicer : public eng::Component {
 public:
  void Init();
  void Cut();
  void Release();
  void PlayLeafFx();
  void StopLeafFx();
  void Perfect();
  void Explode();
  void Revive();

  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

  bool Alive() const { return alive; }
  float D() const { return d; }
  float RotateSpeed() const { return rotateSpeed; }
  float Angle() const { return angle; }

  // Set by the scene.
  eng::Object* model = nullptr;
  eng::Object* explode = nullptr;
  eng::ParticleSystem* explodePSR = nullptr;
  eng::ParticleSystem* perfectEffect = nullptr;
  eng::ParticleSystem* leafFx = nullptr;

 private:
  float slicerSize() const;

  float d = 0.f;
  glm::vec3 scale{1.f};
  eng::MinMaxCurve leafEmissionRate{0.f};
  bool alive = true;
  float angle = 0.f;
  float rotateSpeed = 60.f;
  float targetRotateSpeed = 60.f;
  eng::Object* skin = nullptr;
};

}  // namespace Kelu
