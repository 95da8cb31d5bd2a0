#pragma once
// A view into the scene: perspective or orthographic projection, clipping planes, what to clear,
// which layers to draw and in which order cameras draw (lowest depth first). Left-handed: the
// camera looks down its local +z with +y up. Works headless; only drawing needs a renderer.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
  glm::vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  bool orthographic = false;
  float fieldOfView = 60.f;      // vertical, degrees
  float orthographicSize = 5.f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
  uint32_t cullingMask = 0xffffffffu;  // bit n: layer n is drawn
  float depth = 0.f;
  glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // normalised x, y, width, height of the screen
  bool isMain = false;                 // preferred by Camera::main()
  // A camera over the same pixels whose meshes (a backdrop quad) this one draws inside its own
  // pass, instead of that camera drawing them first: when one of them is an opaque quad over the
  // whole view they go first without depth and no colour is cleared under them; otherwise at the
  // far plane after its own opaque queues and before its transparent ones, where the opaque
  // geometry covers nothing. Its clear colour becomes this camera's; its particles are not drawn.
  Ref<Camera> backdrop;

  // Width over height of the pixel rect, unless set explicitly.
  float aspect() const;
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_ = 0.f; }

  // x, y, width, height in pixels of the current screen.
  glm::vec4 pixelRect() const;
  float pixelWidth() const { return pixelRect().z; }
  float pixelHeight() const { return pixelRect().w; }

  bool drawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  // OpenGL clip space (z in -1..1).
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Viewport points are 0..1 across the camera's rect with (0, 0) at the bottom left; screen
  // points are pixels with the origin at the bottom left. The z of a point is its distance in
  // front of the camera (along its forward axis) in world units.
  glm::vec3 worldToViewportPoint(glm::vec3 world) const;
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 screenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 viewportToScreenPoint(glm::vec3 viewport) const;
  Ray viewportPointToRay(glm::vec2 viewport) const;
  Ray screenPointToRay(glm::vec2 screen) const;

  // The enabled camera marked isMain, else the enabled camera with the lowest depth; nullptr
  // when no camera is enabled.
  static Camera* main();
  static int allCamerasCount();

  void onEnable() override;
  void onDisable() override;

  // Order among cameras of equal depth: the one enabled first draws first.
  uint64_t enableOrder() const { return enableOrder_; }

 private:
  float aspect_ = 0.f;
  int slot_ = -1;
  uint64_t enableOrder_ = 0;
};

}  // namespace eng
