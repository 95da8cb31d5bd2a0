/*
 * Turns anchors, pivot and size into rectangles, and keeps the result in step with the Transform
 * both ways. Setters push the new position into the Transform, while syncFromTransform() takes in
 * moves that other code made there; written_, the last position both agreed on, tells the two
 * apart. uiSpaceOf() climbs to the root canvas or topmost object and lays out each level on the
 * way back down, and the rectangle and screen queries repeat that climb on every call.
 */
#include "platform/ui/rect_node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace eng {

RectNode& RectNode::of(Object& object) {
  if (RectNode* r = object.getComponent<RectNode>()) return *r;
  return *object.addComponent<RectNode>();
}

void RectNode::syncFromTransform() const {
  const glm::vec3 lp = transform().localPosition();
  const glm::vec2 now{lp.x, lp.y};
  if (now != written_) {
    // A move made directly on the Transform is kept as an offset: if written_ was (10, 0) and the
    // Transform now says (15, 0), the anchored position gains (5, 0).
    anchoredPosition_ += now - written_;
    written_ = now;
  }
}

glm::vec2 RectNode::anchoredPosition() const {
  syncFromTransform();
  return anchoredPosition_;
}

void RectNode::setAnchoredPosition(glm::vec2 p) {
  // Syncing has to come before the assignment. Otherwise the sync inside layoutIn() would find the
  // pending Transform move and add it on top of p.
  syncFromTransform();
  if (p != anchoredPosition_) changed();
  anchoredPosition_ = p;
  applyNow();
}

void RectNode::setAnchorMin(glm::vec2 a) {
  changed();
  syncFromTransform();
  anchorMin_ = a;
  applyNow();
}

void RectNode::setAnchorMax(glm::vec2 a) {
  changed();
  syncFromTransform();
  anchorMax_ = a;
  applyNow();
}

void RectNode::setAnchors(glm::vec2 min, glm::vec2 max) {
  changed();
  syncFromTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  applyNow();
}

void RectNode::setPivot(glm::vec2 p) {
  changed();
  syncFromTransform();
  pivot_ = p;
  applyNow();
}

void RectNode::place(glm::vec2 anchor, glm::vec2 anchoredPosition, glm::vec2 size, glm::vec2 pivot) {
  changed();
  syncFromTransform();
  // With both anchors on one point the parent's size drops out, so the rectangle is exactly
  // `size`.
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  anchoredPosition_ = anchoredPosition;
  applyNow();
}

void RectNode::stretch(float left, float bottom, float right, float top) {
  changed();
  syncFromTransform();
  anchorMin_ = {0.f, 0.f};
  anchorMax_ = {1.f, 1.f};
  // In a parent 100 wide with left 10, right 20 and pivot 0.5, the width is 100 - 30 = 70 and the
  // anchored position 5 - 10 = -5. The pivot lands at 45 and the rectangle spans 10 to 80, as
  // asked.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // With the pivot at p, the anchored position that yields these insets is the weighted offset.
  anchoredPosition_ = {left * (1.f - pivot_.x) - right * pivot_.x, bottom * (1.f - pivot_.y) - top * pivot_.y};
  applyNow();
}

RectNode::Layout RectNode::layoutIn(const UiRect& parentRect) const {
  syncFromTransform();
  const glm::vec2 a0 = parentRect.at(anchorMin_);
  const glm::vec2 a1 = parentRect.at(anchorMax_);
  const glm::vec2 size = (a1 - a0) + sizeDelta_;
  // The anchored position is measured from this point, which lies as far between the anchors as
  // the pivot lies within the rectangle.
  const glm::vec2 reference = a0 + (a1 - a0) * pivot_;
  Layout out;
  // The rectangle is in the node's own space with the pivot at the origin, whereas localPosition
  // is in the parent's space.
  out.rect = UiRect{-pivot_ * size, size};
  out.localPosition = reference + anchoredPosition_;
  return out;
}

void RectNode::applyLocalPosition(glm::vec2 p) {
  syncFromTransform();
  if (p == written_) return;
  const float z = transform().localPosition().z;
  // Recording the value along with the write keeps the next sync from taking it for an outside
  // move. z is passed through unchanged, as layout covers only x and y.
  written_ = p;
  transform().setLocalPosition({p.x, p.y, z});
}

void RectNode::applyNow() {
  // Keeps the Transform right at once, so code reading the local position sees the change.
  const Object* parent = gameObject().parent();
  // Without a parent there is no rectangle to anchor to, so the Transform is left alone.
  if (!parent) return;
  applyLocalPosition(layoutIn(uiSpaceOf(*parent).rect).localPosition);
}

UiRect RectNode::rect() const { return uiSpaceOf(gameObject()).rect; }

glm::mat4 RectNode::localToScreen() const { return uiSpaceOf(gameObject()).toScreen; }

std::array<glm::vec2, 4> RectNode::worldCorners() const {
  const UiSpace s = uiSpaceOf(gameObject());
  const glm::vec2 lo = s.rect.min, hi = s.rect.max();
  auto map = [&](float x, float y) { return glm::vec2(s.toScreen * glm::vec4(x, y, 0.f, 1.f)); };
  // The corners run around the rectangle from its minimum: up the low-x side, across, and down the
  // high-x side.
  return {map(lo.x, lo.y), map(lo.x, hi.y), map(hi.x, hi.y), map(hi.x, lo.y)};
}

UiRect RectNode::screenRect() const {
  const auto c = worldCorners();
  // Taking the extremes of all four corners gives an upright box even when the node is rotated.
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect{lo, hi - lo};
}

glm::vec2 RectNode::screenToLocal(glm::vec2 screen) const {
  // The inverse exists only while no scale on the way up to the root is zero.
  const glm::mat4 inv = glm::inverse(localToScreen());
  return glm::vec2(inv * glm::vec4(screen, 0.f, 1.f));
}

glm::mat4 uiLocalMatrix(const Object& object, glm::vec2 localPosition, float extraScale) {
  const Transform& t = object.transform();
  const glm::vec3 p{localPosition.x, localPosition.y, t.localPosition().z};
  // Scale applies first, then rotation, then translation, so the node turns and scales about its
  // pivot, which is its local origin.
  glm::mat4 m = glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale() * extraScale);
}

UiSpace uiSpaceOf(const Object& object) {
  // A root canvas supplies its own space and ends the recursion, whatever its parents are.
  if (const Canvas* c = object.getComponent<Canvas>(); c && c->isRoot()) return c->space();
  const RectNode* node = object.getComponent<RectNode>();
  const Object* parent = object.parent();
  if (!parent) {
    // Outside any canvas: a free rectangle at the origin.
    UiSpace s;
    if (node) s.rect = UiRect{-node->pivot() * node->sizeDelta(), node->sizeDelta()};
    return s;
  }
  const UiSpace outer = uiSpaceOf(*parent);
  UiSpace s;
  glm::vec2 local;
  if (node) {
    const RectNode::Layout l = node->layoutIn(outer.rect);
    s.rect = l.rect;
    local = l.localPosition;
  } else {
    // An object without a RectNode passes on its parent's rectangle, so nodes below it still have
    // one to anchor to; only its Transform shifts them.
    s.rect = outer.rect;
    local = glm::vec2(object.transform().localPosition());
  }
  s.toScreen = outer.toScreen * uiLocalMatrix(object, local);
  return s;
}

}  // namespace eng
