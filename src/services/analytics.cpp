#include "services/analytics.h"

namespace Kelu {

// Sending lands with the analytics services; until then events are dropped.
void Analytics::LogEvent(const std::string&) {}
void Analytics::LogEvent(const std::string&, const std::string&, const std::string&) {}

}  // namespace Kelu
