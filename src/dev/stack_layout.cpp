/*
 * Places children by their index, hiding those outside the visible window.
 */
#include "dev/stack_layout.h"

#include "platform/scene/object.h"
#include "platform/ui/rect_node.h"

namespace Kelu {

void StackLayout::Arrange() {
  eng::Object& node = gameObject();
  for (int i = 0; i < node.childCount(); ++i) {
    eng::Object* child = node.child(i);
    if (!child) continue;
    // With first 2 and visible 3, children 2 to 4 show at 0, -spacing and -2 * spacing.
    const int slot = i - first;
    const bool shown = visible <= 0 || (slot >= 0 && slot < visible);
    if (child->activeSelf() != shown) child->setActive(shown);
    if (shown) eng::RectNode::of(*child).setAnchoredPosition({0.f, -spacing * static_cast<float>(slot)});
  }
}

}  // namespace Kelu
