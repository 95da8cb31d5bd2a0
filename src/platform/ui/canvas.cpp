/*
 * Keeps one shared list of enabled canvases and converts between screen pixels and canvas units.
 * Enabling adds a canvas to the list; disabling or destroying removes it, so no dead pointer stays
 * behind. The scale is worked out from the current screen size at each call, so a resized screen
 * needs no refresh here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/object.h"
#include "platform/ui/ui_system.h"

namespace eng {
namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
void unregister(Canvas* c) { std::erase(registry(), c); }
}  // namespace

Canvas::~Canvas() {
  changed();
  unregister(this);
}

void Canvas::awake() { RectNode::of(gameObject()); }

void Canvas::onEnable() {
  changed();
  auto& r = registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::onDisable() {
  changed();
  unregister(this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return registry(); }

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  // With the reference at 1080x1920, a 4320x1920 screen gives w = 2 and h = 0; match 0.5 blends
  // them to 1, a scale of 2.
  const float w = std::log2(screen.x / reference.x);
  const float h = std::log2(screen.y / reference.y);
  return std::exp2(w + (h - w) * match);
}

float Canvas::scaleFactor() const { return scaleFor(uiScreenSize(), reference_, match_); }

glm::vec2 Canvas::size() const { return uiScreenSize() / scaleFactor(); }

UiSpace Canvas::space() const {
  const glm::vec2 screen = uiScreenSize();
  const float scale = scaleFor(screen, reference_, match_);
  const glm::vec2 s = screen / scale;
  UiSpace out;
  // The origin is the middle of the canvas. The matrix scales first and then shifts by half the
  // screen, so the corner s / 2 lands on the screen's corner.
  out.rect = UiRect{-s * 0.5f, s};
  out.toScreen =
      glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(screen * 0.5f, 0.f)), glm::vec3(scale, scale, 1.f));
  return out;
}

bool Canvas::isRoot() const {
  for (const Object* o = gameObject().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

}  // namespace eng
