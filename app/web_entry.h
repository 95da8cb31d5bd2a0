#pragma once
// The game in a browser tab (the web build's main when it runs in a page).
#include "options.h"
#include "platform/services/services.h"

namespace zandor {

int runWeb(const Options& options, eng::ServicesDef services);

}  // namespace zandor
