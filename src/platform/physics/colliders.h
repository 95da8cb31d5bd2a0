#pragma once
// The four trigger volumes. Sizes are in the object's local units; world scale stretches them as
// noted per shape (a round cross-section takes the largest of its two scale components).
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace eng {

enum class Axis { X = 0, Y = 1, Z = 2 };

// Radius scaled by the largest absolute component of the world scale.
class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(glm::vec3 center = glm::vec3(0.f), float radius = 0.5f) : Collider(center), radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    markShapeDirty();
  }

 protected:
  void buildShape(const Transform& t, ConvexShape& out) const override;

 private:
  float radius_;
};

// Size scaled per axis by the world scale.
class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(glm::vec3 center = glm::vec3(0.f), glm::vec3 size = glm::vec3(1.f))
      : Collider(center), size_(size) {}
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 s) {
    size_ = s;
    markShapeDirty();
  }

 protected:
  void buildShape(const Transform& t, ConvexShape& out) const override;

 private:
  glm::vec3 size_;
};

// A segment along `direction` swept by a sphere; `height` is end to end, caps included (never less
// than the diameter). Height scales with the axis' scale component, radius with the larger other one.
class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(glm::vec3 center = glm::vec3(0.f), float radius = 0.5f, float height = 2.f,
                           Axis direction = Axis::Y)
      : Collider(center), radius_(radius), height_(height), direction_(direction) {}
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    markShapeDirty();
  }
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    markShapeDirty();
  }
  Axis direction() const { return direction_; }
  void setDirection(Axis a) {
    direction_ = a;
    markShapeDirty();
  }

 protected:
  void buildShape(const Transform& t, ConvexShape& out) const override;

 private:
  float radius_;
  float height_;
  Axis direction_;
};

// Upright along the local y axis. Radius scales with max(|x|, |z|) of the world scale, height
// with |y|: a ring scaled wider on x and z widens its volume.
class CylinderCollider final : public Collider {
 public:
  explicit CylinderCollider(glm::vec3 center = glm::vec3(0.f), float radius = 0.5f, float height = 2.f)
      : Collider(center), radius_(radius), height_(height) {}
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    markShapeDirty();
  }
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    markShapeDirty();
  }

 protected:
  void buildShape(const Transform& t, ConvexShape& out) const override;

 private:
  float radius_;
  float height_;
};

}  // namespace eng
