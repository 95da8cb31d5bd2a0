/*
 * Delivers every event to two services that become ready independently, each with a queue of its
 * own. LogEvent sends straight to a service that is ready and queues for one that is not, so the
 * same event may go out at once on one side and wait on the other. update empties each queue once
 * its service is ready.
 */
#include "services/analytics.h"

#include <exception>

#include "data/preference.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace Kelu {

// The acquire load makes everything written before a matching release store of the flag visible to
// this thread.
bool Analytics::PrimaryReady() { return PrimaryServiceReady.load(std::memory_order_acquire); }

bool Analytics::SecondaryReady() { return eng::Runtime::current().services().social().isInitialized(); }

// A failing send costs that event only.
void Analytics::SendPrimary(const std::string& name, const std::vector<eng::AnalyticsParameter>* parameters) {
  // A null parameters pointer selects the overload that takes only a name. Exceptions end here, so
  // logging cannot break the game code that called it.
  try {
    if (parameters)
      eng::Runtime::current().services().analytics().logEvent(name, *parameters);
    else
      eng::Runtime::current().services().analytics().logEvent(name);
  } catch (const std::exception& e) {
    eng::log::error(std::string(ERROR_PREFIX) + e.what());
  } catch (...) {
    eng::log::error(std::string(ERROR_PREFIX) + "unknown exception");
  }
}

void Analytics::LogEvent(const std::string& name) {
  if (PrimaryReady())
    SendPrimary(name, nullptr);
  else
    primaryEvents.emplace_back(name, std::nullopt);

  if (SecondaryReady())
    eng::Runtime::current().services().social().logAppEvent(name, std::nullopt, nullptr);
  else
    secondaryEvents.emplace_back(name, std::nullopt);
}

void Analytics::LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  std::vector<eng::AnalyticsParameter> parameters{{paramName, paramValue}};
  if (PrimaryReady())
    SendPrimary(name, &parameters);
  else
    primaryEvents.emplace_back(name, std::move(parameters));

  // The services take different parameter types, so each gets its own container. It is moved only
  // when queued; a direct send borrows it for the call.
  eng::AppEventParameters map{{paramName, paramValue}};
  if (SecondaryReady())
    eng::Runtime::current().services().social().logAppEvent(name, 1.0f, &map);
  else
    secondaryEvents.emplace_back(name, std::move(map));
}

void Analytics::awake() {
  // The lambda captures nothing and looks the instance up on each event, so it does nothing once
  // Analytics is gone.
  Preference::EventLogger = [](const char* event) {
    if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent(event);
  };
}

void Analytics::update() {
  if (!primaryEvents.empty() && PrimaryReady()) {
    while (!primaryEvents.empty()) {
      // Taken off the queue before it is sent, so an event whose send fails is not tried again
      // every frame. The local copy keeps its parameters alive while the service reads them
      // through the pointer.
      const PrimaryAnalyticsEvent event = std::move(primaryEvents.front());
      primaryEvents.pop_front();
      SendPrimary(event.name, event.parameters ? &*event.parameters : nullptr);
    }
  }
  if (!secondaryEvents.empty() && SecondaryReady()) {
    while (!secondaryEvents.empty()) {
      const SecondaryAnalyticsEvent event = std::move(secondaryEvents.front());
      secondaryEvents.pop_front();
      eng::Runtime::current().services().social().logAppEvent(event.name, 1.0f,
                                                              event.parameters ? &*event.parameters : nullptr);
    }
  }
}

}  // namespace Kelu
