#pragma once
// Planted: engine code that opens the game's namespace and names a file that is not there.
#include "platform/scene/missing.h"

namespace Kelu {}
