/*
 * Accumulates forces between steps and turns them into motion when the physics world calls
 * integrate. Registration follows the component's enabled state, and a kinematic body stays
 * registered but is skipped by both addForce and integrate.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/steady_math.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace eng {

Rigidbody::~Rigidbody() { leaveWorld(); }

void Rigidbody::onEnable() {
  if (PhysicsWorld* world = PhysicsWorld::currentOrNull()) world->addBody(this);
}

void Rigidbody::onDisable() { leaveWorld(); }

void Rigidbody::onDestroy() { leaveWorld(); }

void Rigidbody::leaveWorld() {
  if (world_) world_->removeBody(this);
}

// Written so that NaN also fails the comparison and gets the minimum; addForce divides by the
// mass.
void Rigidbody::setMass(float m) { mass_ = m > 1e-7f ? m : 1e-7f; }

void Rigidbody::setIsKinematic(bool k) {
  isKinematic_ = k;
  if (k) {
    // Drops forces queued earlier, which would otherwise take effect when the body stops being
    // kinematic.
    pendingAcceleration_ = glm::vec3(0.f);
    pendingVelocityChange_ = glm::vec3(0.f);
  }
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    // Uses the mass at the time of the call. With mass 2 and dt 0.02, a Force of 10 adds 0.1 to
    // the velocity, while an Impulse of 10 adds 5.
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingVelocityChange_ += force / mass_; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

void Rigidbody::integrate(float dt, glm::vec3 gravity) {
  if (isKinematic_) return;
  glm::vec3 acceleration = pendingAcceleration_;
  if (useGravity_) acceleration += gravity;
  velocity_ += acceleration * dt + pendingVelocityChange_;
  pendingAcceleration_ = glm::vec3(0.f);
  pendingVelocityChange_ = glm::vec3(0.f);
  // The clamp keeps strong drag from reversing the motion: drag 60 at dt 0.02 would give a factor
  // of -0.2, and stops the body instead.
  if (drag_ > 0.f) velocity_ *= std::max(0.f, 1.f - drag_ * dt);
  if (angularDrag_ > 0.f) angularVelocity_ *= std::max(0.f, 1.f - angularDrag_ * dt);

  Transform& t = transform();
  if (velocity_ != glm::vec3(0.f)) t.setPosition(t.position() + velocity_ * dt);
  const float speed = glm::length(angularVelocity_);
  // The check also avoids dividing by zero when making the unit axis. The new turn multiplies from
  // the left because the axis is in world space.
  if (speed > 0.f) t.setRotation(smath::angleAxis(speed * dt, angularVelocity_ / speed) * t.rotation());
}

}  // namespace eng
