#pragma once
// Base of the trigger volumes. A collider joins the physics world while it is enabled on an active
// object and follows its object's world position, rotation and scale (lossy scale: a child of a
// rotated, unevenly scaled parent is not sheared).
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/shape.h"
#include "platform/scene/component.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
class Transform;

class Collider : public Component {
 public:
  ~Collider() override;

  // Triggers report overlaps; non-trigger colliders only show up in pairs with a trigger.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // Centre in the object's local space (so it scales and turns with the object).
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 c) {
    center_ = c;
    markShapeDirty();
  }

  // The volume and its box in world space, brought up to date with the transform.
  const ConvexShape& worldShape();
  const Aabb& worldBounds();
  // Whether the two volumes overlap now, regardless of layers and trigger flags.
  bool overlaps(Collider& other);

  // The rigid body on this object or its nearest ancestor that has one.
  Rigidbody* attachedRigidbody() const;

  // Recomputes the world volume if the transform or a setting changed; true when it did.
  bool refreshShape();

 protected:
  explicit Collider(glm::vec3 center) : center_(center) {}
  void markShapeDirty() { shapeValid_ = false; }
  virtual void buildShape(const Transform& t, ConvexShape& out) const = 0;

 private:
  friend class PhysicsWorld;
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;
  void leaveWorld(bool notify);

  glm::vec3 center_;
  bool isTrigger_ = true;
  bool shapeValid_ = false;
  uint32_t shapeVersion_ = 0;
  ConvexShape shape_;
  Aabb bounds_;
  // Registration in the world.
  PhysicsWorld* world_ = nullptr;
  int proxy_ = -1;
  uint32_t proxyId_ = 0;
  int pairCount_ = 0;  // live pairs of the world it is in
};

}  // namespace eng
