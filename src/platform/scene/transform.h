#pragma once
// Left-handed, y up, z forward. Euler angles are degrees applied z first, then x, then y,
// and read back in [0, 360). World pose is cached and refreshed lazily when a parent moves.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Object;

enum class Space { Self, World };

glm::quat quatFromEuler(glm::vec3 degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  Object& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s);
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

  glm::vec3 position() const;
  void setPosition(glm::vec3 p);
  glm::quat rotation() const;
  void setRotation(glm::quat q);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  // World scale: the product of the local scales along the parent chain.
  glm::vec3 lossyScale() const;

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 transformPoint(glm::vec3 p) const;
  glm::vec3 inverseTransformPoint(glm::vec3 p) const;
  glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  void translate(glm::vec3 delta, Space space = Space::Self);
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);

  // Bumped whenever the world pose of this node may have changed; caches compare against it.
  uint32_t version() const { return version_; }

  // Called by Object when the parent changes.
  void invalidate();

 private:
  void refresh() const;

  Object* owner_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};

  mutable bool dirty_ = true;
  mutable glm::mat4 world_{1.f};
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::vec3 worldScale_{1.f};
  uint32_t version_ = 0;
};

}  // namespace eng
