#pragma once
// A body moved by the physics step: gravity, drag and forces change its velocity, and the velocity
// moves its object (semi-implicit Euler). There is no collision response: bodies only carry
// trigger volumes along.
#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace eng {

class PhysicsWorld;

enum class ForceMode {
  Force,           // spread over one fixed step: dv = F / m * dt
  Acceleration,    // as Force, ignoring the mass: dv = F * dt
  Impulse,         // at once: dv = F / m
  VelocityChange,  // at once, ignoring the mass: dv = F
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  // Clamped to a small positive value.
  void setMass(float m);
  // Linear damping per second: each step scales the velocity by max(0, 1 - drag * dt).
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d < 0.f ? 0.f : d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0.f ? 0.f : d; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g) { useGravity_ = g; }
  // A kinematic body is moved by code only: forces and gravity leave it alone.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool k);

  glm::vec3 velocity() const { return velocity_; }
  void setVelocity(glm::vec3 v) { velocity_ = v; }
  // World-space axis times radians per second.
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(glm::vec3 w) { angularVelocity_ = w; }

  // Takes effect in the next fixed step.
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

  // One fixed step; called by the physics world.
  void integrate(float dt, glm::vec3 gravity);

 private:
  friend class PhysicsWorld;
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;
  void leaveWorld();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  glm::vec3 velocity_{0.f};
  glm::vec3 angularVelocity_{0.f};
  glm::vec3 pendingAcceleration_{0.f};    // applied over the next step
  glm::vec3 pendingVelocityChange_{0.f};  // applied at the next step at once
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace eng
