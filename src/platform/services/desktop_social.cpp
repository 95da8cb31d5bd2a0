/*
 * Imitates the start of a social SDK with one delayed callback on the service clock, and hands app
 * events to the analytics log whether or not that start has finished.
 */
#include "platform/services/desktop_social.h"

#include "platform/base/log.h"
#include "platform/services/analytics_log.h"
#include "platform/services/service_clock.h"

namespace eng {

DesktopSocial::~DesktopSocial() { ServiceClock::shared().cancel(this); }

void DesktopSocial::init() {
  Runtime* rt = Runtime::currentOrNull();
  const uint64_t run = rt ? rt->serial() : 0;
  // A start left waiting by a run that has ended may begin again.
  if (initialized_ || (initializing_ && initRun_ == run)) return;
  initializing_ = true;
  initRun_ = run;
  ServiceClock::shared().after(
      behaviour_.initDelay,
      [this] {
        // Cleared on failure too, so a later init() may try again.
        initializing_ = false;
        if (behaviour_.failInit) {
          log::warning("Social network: initialisation failed");
          return;
        }
        initialized_ = true;
      },
      this);
}

void DesktopSocial::logAppEvent(const std::string& name, std::optional<float> valueToSum,
                                const AppEventParameters* parameters) {
  // The ordered JSON type keeps insertion order, so service and name come first; parameters and
  // value appear only when given.
  nlohmann::ordered_json line{{"service", "social"}, {"name", name}};
  if (parameters) line["params"] = *parameters;
  if (valueToSum) line["value"] = *valueToSum;
  analytics_log::append(std::move(line));
}

}  // namespace eng
