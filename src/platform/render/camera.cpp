/*
 * Converts points between world, viewport and screen space and keeps enabled cameras registered
 * with the render world. World points pass through the view and projection matrices to the
 * viewport, then through the pixel rect to the screen; the way back rebuilds the view-space point
 * directly from the field of view or orthographic size. Rays are built from two such unprojected
 * points. Enabling adds a camera to the shared list that the main camera is chosen from, and
 * disabling or destroying removes it.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/steady_math.h"
#include "platform/render/render_world.h"
#include "platform/render/screen.h"
#include "platform/scene/object.h"

namespace eng {
namespace {
uint64_t nextEnableOrder = 1;
}  // namespace

Camera::~Camera() { detail::renderWorld().cameras.remove(slot_); }

void Camera::onEnable() {
  // Each enabling takes a fresh number, so a camera switched off and on again falls behind others
  // of equal depth.
  enableOrder_ = nextEnableOrder++;
  detail::renderWorld().cameras.add(this, slot_);
}

void Camera::onDisable() { detail::renderWorld().cameras.remove(slot_); }

glm::vec4 Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
  // Only a positive override counts; zero or less falls back to the pixel rect, and a rect without
  // height gives 1.
  if (aspect_ > 0.f) return aspect_;
  const glm::vec4 r = pixelRect();
  return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The inverse of cameraToWorldMatrix without a general matrix inversion: move the camera to the
  // origin, then undo its rotation. This relies on a unit quaternion; scale enters neither matrix,
  // so change both together.
  return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * a;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In perspective, w is zero for a point in the camera's own plane, and the tiny divisor avoids
  // dividing by zero. Behind the camera w is negative and x and y come out mirrored, so callers
  // must check that the returned z is positive.
  const float w = clip.w != 0.f ? clip.w : 1e-20f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
  const float nx = viewport.x * 2.f - 1.f, ny = viewport.y * 2.f - 1.f;
  glm::vec3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
  } else {
    const float halfHeight = smath::tan(glm::radians(fieldOfView) * 0.5f);
    // With a 90 degree field of view and aspect 1, viewport (1, 0.5, 10) becomes view (10, 0, 10).
    // At z = 0 every perspective point collapses onto the camera position.
    view = {nx * halfHeight * aspect() * viewport.z, ny * halfHeight * viewport.z, viewport.z};
  }
  return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.f));
}

glm::vec3 Camera::screenToViewportPoint(glm::vec3 screen) const {
  const glm::vec4 r = pixelRect();
  return {r.z > 0.f ? (screen.x - r.x) / r.z : 0.f, r.w > 0.f ? (screen.y - r.y) / r.w : 0.f, screen.z};
}

glm::vec3 Camera::viewportToScreenPoint(glm::vec3 viewport) const {
  const glm::vec4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
  // Start on the near plane; the direction runs through the same point one unit further on.
  const glm::vec3 a = viewportToWorldPoint({viewport, nearClipPlane});
  const glm::vec3 b = viewportToWorldPoint({viewport, nearClipPlane + 1.f});
  return Ray{a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
  return viewportPointToRay(glm::vec2(screenToViewportPoint({screen, 0.f})));
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : detail::renderWorld().cameras.items()) {
    // The isMain flag outranks depth, and depth outranks enable order: a marked camera at depth 5
    // beats an unmarked one at -1.
    if (!best || (c->isMain && !best->isMain) ||
        (c->isMain == best->isMain &&
         (c->depth < best->depth || (c->depth == best->depth && c->enableOrder_ < best->enableOrder_))))
      best = c;
  }
  return best;
}

int Camera::allCamerasCount() { return static_cast<int>(detail::renderWorld().cameras.size()); }

}  // namespace eng
