/*
 * Keeps the graphic's enabled state in step with on_, updating it before listeners run so they
 * find both already changed.
 */
#include "platform/ui/toggle.h"

namespace eng {

void Toggle::setIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  showGraphic();
  onValueChanged.invoke(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  on_ = on;
  showGraphic();
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = g;
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(on_);
}

}  // namespace eng
