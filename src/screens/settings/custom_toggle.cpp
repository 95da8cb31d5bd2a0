/*
 * Shows one of two nodes by state, skipping unset ones.
 */
#include "screens/settings/custom_toggle.h"

namespace Kelu {

void CustomToggle::Set(bool enabled) {
  if (on) on->setActive(enabled);
  if (off) off->setActive(!enabled);
}

}  // namespace Kelu
