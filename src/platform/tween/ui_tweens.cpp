// Tweens of the user interface: fades, fill amounts and anchored positions.
#include "platform/tween/tweens.h"
#include "platform/ui/graphic.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_image.h"

namespace eng {

// The getter and setter capture a bare pointer, which keeps nothing alive, so the graphic must
// still exist whenever the tween calls either; the same holds for every function below.
Tween Tweens::fade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return Tweens::to([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, to, duration).setTarget(g);
}

// Group::setAlpha clamps to 0..1, so a step beyond that range lands on the nearer limit, whereas
// Graphic::setAlpha stores the value as given.
Tween Tweens::fade(Group& group, float to, float duration) {
  Group* g = &group;
  return Tweens::to([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, to, duration).setTarget(g);
}

Tween Tweens::fillAmount(UiImage& image, float to, float duration) {
  UiImage* i = &image;
  return Tweens::to([i] { return i->fillAmount(); }, [i](float f) { i->setFillAmount(f); }, to, duration).setTarget(i);
}

Tween Tweens::anchorMove(RectNode& node, glm::vec2 to, float duration) {
  RectNode* n = &node;
  return Tweens::to([n] { return n->anchoredPosition(); }, [n](glm::vec2 p) { n->setAnchoredPosition(p); }, to,
                    duration)
      .setTarget(n);
}

Tween Tweens::anchorMoveX(RectNode& node, float to, float duration) {
  RectNode* n = &node;
  return Tweens::to([n] { return n->anchoredPosition().x; },
                    [n](float x) {
                      // y is read afresh at each step and written back unchanged, so a y move
                      // running at the same time keeps its progress. Capturing y once at the start
                      // would undo it.
                      n->setAnchoredPosition({x, n->anchoredPosition().y});
                    },
                    to, duration)
      .setTarget(n);
}

Tween Tweens::anchorMoveY(RectNode& node, float to, float duration) {
  RectNode* n = &node;
  return Tweens::to([n] { return n->anchoredPosition().y; },
                    [n](float y) {
                      // The mirror of anchorMoveX: x is taken from the node at this step, so the
                      // two can run together on one node.
                      n->setAnchoredPosition({n->anchoredPosition().x, y});
                    },
                    to, duration)
      .setTarget(n);
}

}  // namespace eng
