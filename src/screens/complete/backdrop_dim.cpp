#include "screens/complete/backdrop_dim.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"

namespace Kelu {

void BackdropDim::setHole(const eng::UiRect& hole) {
  if (hasHole_ && hole == hole_) return;
  changed();
  hasHole_ = true;
  hole_ = hole;
}

void BackdropDim::clearHole() {
  if (!hasHole_) return;
  changed();
  hasHole_ = false;
}

void BackdropDim::populate(eng::UiMesh& mesh, const eng::UiRect& rect) {
  const eng::TextureId white = mesh.texture(nullptr);
  const glm::vec4 uv(0.5f, 0.5f, 0.5f, 0.5f);
  const glm::vec2 lo = rect.min, hi = rect.max();
  if (!hasHole_) {
    mesh.quad(lo, hi, uv, color(), white);
    return;
  }
  const glm::vec2 holeLo = glm::clamp(hole_.min, lo, hi), holeHi = glm::clamp(hole_.max(), lo, hi);
  // Below and above the hole across the whole width, then left and right of it: edges meet
  // exactly, so nothing is blended twice or left out.
  if (holeLo.y > lo.y) mesh.quad(lo, {hi.x, holeLo.y}, uv, color(), white);
  if (hi.y > holeHi.y) mesh.quad({lo.x, holeHi.y}, hi, uv, color(), white);
  if (holeHi.y > holeLo.y) {
    if (holeLo.x > lo.x) mesh.quad({lo.x, holeLo.y}, {holeLo.x, holeHi.y}, uv, color(), white);
    if (hi.x > holeHi.x) mesh.quad({holeHi.x, holeLo.y}, {hi.x, holeHi.y}, uv, color(), white);
  }
}

void DimUnderBox::lateUpdate() {
  BackdropDim* d = dim.get();
  if (!d) return;
  eng::Group* g = box.get();
  const eng::Object* node = g ? &g->gameObject() : nullptr;
  const float scale = node ? node->transform().localScale().x : 0.f;
  if (!node || !node->activeInHierarchy() || g->alpha() < 1.f || scale != 1.f || opaqueShare <= 0.f) {
    d->clearHole();
    return;
  }
  // The box's middle and side in the dim's units, through both nodes' placement on the canvas.
  const glm::mat4 toDim = d->transform().worldToLocalMatrix() * node->transform().localToWorldMatrix();
  const glm::vec2 centre = glm::vec2(toDim * glm::vec4(0.f, 0.f, 0.f, 1.f));
  const glm::vec2 edge = glm::vec2(toDim * glm::vec4(1.f, 1.f, 0.f, 1.f)) - centre;
  const eng::RectNode* rect = node->getComponent<eng::RectNode>();
  if (!rect) return d->clearHole();
  const glm::vec2 half = rect->sizeDelta() * 0.5f * opaqueShare * glm::abs(edge);
  d->setHole({centre - half, half * 2.f});
}

}  // namespace Kelu
