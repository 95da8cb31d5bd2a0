/*
 * Ties a collider's membership of the physics world to its component's life, and caches its
 * world-space volume and box together, rebuilding both on demand when the transform's version or a
 * setting has changed.
 */
#include "platform/physics/collider.h"

#include "platform/physics/gjk.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng {

// The derived part is already destroyed here, so nothing may call buildShape any more; unlike the
// two hooks below, this passes notify as false.
Collider::~Collider() { leaveWorld(false); }

void Collider::onEnable() {
  if (PhysicsWorld* world = PhysicsWorld::currentOrNull()) world->addCollider(this);
}

void Collider::onDisable() { leaveWorld(true); }

void Collider::onDestroy() { leaveWorld(true); }

void Collider::leaveWorld(bool notify) {
  if (world_) world_->removeCollider(this, notify);
}

bool Collider::refreshShape() {
  const Transform& t = transform();
  if (shapeValid_ && t.version() == shapeVersion_) return false;
  buildShape(t, shape_);
  bounds_ = bounds(shape_);
  shapeVersion_ = t.version();
  shapeValid_ = true;
  return true;
}

const ConvexShape& Collider::worldShape() {
  refreshShape();
  return shape_;
}

const Aabb& Collider::worldBounds() {
  refreshShape();
  return bounds_;
}

bool Collider::overlaps(Collider& other) { return eng::overlaps(worldShape(), other.worldShape()); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

}  // namespace eng
