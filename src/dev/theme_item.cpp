/*
 * Ties a row to a theme; holding the theme keeps the gradient pointer valid, and a null theme
 * leaves the old colours.
 */
#include "dev/theme_item.h"

#include "platform/scene/object.h"

namespace Kelu {

void ThemeItem::Set(const std::string& name, std::shared_ptr<Kelu::Theme> t) {
  backgroundColor = t ? &t->backgroundColor : nullptr;
  if (t) {
    obstacleColor = t->obstacleColor;
    slicerColor = t->slicerColor;
  }
  gameObject().setName(name);
  theme = std::move(t);
}

}  // namespace Kelu
