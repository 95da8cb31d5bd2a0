#include "data/config.h"

namespace Kelu {

// The remote fetch lands with the remote-configuration service; until then the built-in values hold.
void Config::Init() {}
void Config::UpdateUserProperties() {}

}  // namespace Kelu
