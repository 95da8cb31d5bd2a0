/*
 * Answers whether a control can be used right now and which graphic carries its tint and with what
 * colour.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"

namespace eng {

bool Selectable::isInteractable() const {
  if (!interactable_) return false;
  for (const Object* o = &gameObject(); o; o = o->parent()) {
    if (const Group* g = o->getComponent<Group>(); g && !g->interactable()) return false;
    // Tested after this object's group, so a group on the root canvas itself still counts and
    // nothing above it does.
    if (const Canvas* c = o->getComponent<Canvas>(); c && c->isRoot()) break;
  }
  return true;
}

Graphic* Selectable::targetGraphic() const {
  // Once a target has been set, even to null, the object's own graphic is no longer used as the
  // fallback.
  if (targetSet_) return target_.get();
  return gameObject().getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* g) {
  changed();
  // Must run before target_ is replaced: the outgoing graphic goes back to white instead of
  // keeping its last state tint.
  if (Graphic* old = targetGraphic(); old && old != g) old->setStateTint(glm::vec4(1.f));
  target_ = g;
  targetSet_ = true;
}

glm::vec4 Selectable::stateColor(bool interactable) const {
  if (!interactable) return disabled_;
  return isPressed() ? pressed_ : normal_;
}

}  // namespace eng
