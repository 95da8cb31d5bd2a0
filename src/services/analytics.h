#pragma once
// The one place the game reports named events. Each event goes to the primary analytics service
// and to the social network's app events; each service has a queue that holds events until it is
// ready, flushed from the per-frame step.
#include <string>

#include "core/singleton.h"

namespace Kelu {

class Analytics : public Singleton<Analytics> {
 public:
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue);
};

}  // namespace Kelu
