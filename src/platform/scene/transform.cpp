#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/steady_math.h"
#include "platform/scene/object.h"

namespace eng {
namespace {
float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0.f) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

glm::quat quatFromEuler(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  double sx = 0.0, cx = 1.0, sy = 0.0, cy = 1.0, sz = 0.0, cz = 1.0;
  smath::sinCos(static_cast<double>(r.x) * 0.5, sx, cx);
  smath::sinCos(static_cast<double>(r.y) * 0.5, sy, cy);
  smath::sinCos(static_cast<double>(r.z) * 0.5, sz, cz);
  // qy * qx * qz (z first, then x, then y) with the products of the zero parts left out: the
  // same floats as the full quaternion products, at a third of the multiplications.
  const auto fx = static_cast<float>(sx), gx = static_cast<float>(cx);
  const auto fy = static_cast<float>(sy), gy = static_cast<float>(cy);
  const auto fz = static_cast<float>(sz), gz = static_cast<float>(cz);
  const float w = gy * gx, x = gy * fx, y = fy * gx, z = -(fy * fx);  // qy * qx
  return glm::quat(w * gz - z * fz, x * gz + y * fz, y * gz - x * fz, w * fz + z * gz);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. For R = Ry * Rx * Rz, R(1,2) = -sin(x).
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = smath::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = smath::atan2(at(0, 2), at(2, 2));
    z = smath::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = smath::atan2(-at(2, 0), at(0, 0));
    z = 0.f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::invalidate() {
  // A dirty node has only dirty descendants (refreshing a child refreshes its parent first), and
  // nobody has read its pose since it went dirty, so there is nothing more to tell.
  if (dirty_) return;
  ++version_;
  dirty_ = true;
  for (int i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().invalidate();
}

void Transform::setLocalPosition(glm::vec3 p) {
  if (p != localPosition_) owner_->noteMove();
  localPosition_ = p;
  invalidate();
}
void Transform::setLocalRotation(glm::quat q) {
  q = glm::normalize(q);
  if (q != localRotation_) owner_->noteMove();
  localRotation_ = q;
  invalidate();
}
void Transform::setLocalScale(glm::vec3 s) {
  if (s != localScale_) owner_->noteMove();
  localScale_ = s;
  invalidate();
}

void Transform::refresh() const {
  if (!dirty_) return;
  glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.f), localScale_);
  if (const Transform* p = parent()) {
    world_ = p->localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    worldScale_ = p->lossyScale() * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  refresh();
  return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(glm::vec3 p) {
  if (const Transform* pt = parent())
    setLocalPosition(glm::vec3(pt->worldToLocalMatrix() * glm::vec4(p, 1.f)));
  else
    setLocalPosition(p);
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

void Transform::setRotation(glm::quat q) {
  if (const Transform* pt = parent())
    setLocalRotation(glm::inverse(pt->rotation()) * q);
  else
    setLocalRotation(q);
}

glm::vec3 Transform::lossyScale() const {
  refresh();
  return worldScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f)); }

glm::vec3 Transform::inverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::translate(glm::vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  setPosition(position() + delta);
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat r = quatFromEuler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

}  // namespace eng
