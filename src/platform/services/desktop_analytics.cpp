/*
 * Answers the dependency check through the shared service clock, and writes settings and events as
 * lines of the analytics log; both forms of logEvent meet in send(), which applies the collection
 * switch.
 */
#include "platform/services/desktop_analytics.h"

#include <stdexcept>

#include "platform/services/analytics_log.h"
#include "platform/services/service_clock.h"

namespace eng {

// The delayed answer captures this object and carries it as its tag, so it must be cancelled
// before the object is gone.
DesktopAnalytics::~DesktopAnalytics() { ServiceClock::shared().cancel(this); }

void DesktopAnalytics::checkDependencies(std::function<void(DependencyStatus)> done) {
  ServiceClock::shared().after(
      behaviour_.dependencyCheckDelay,
      [this, done = std::move(done)] {
        // The status is read when the delay ends, so a change made through behaviour() while
        // waiting still counts.
        if (done) done(behaviour_.dependencyStatus);
      },
      this);
}

void DesktopAnalytics::setCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  analytics_log::append({{"service", "primary"}, {"collection_enabled", enabled}});
}

void DesktopAnalytics::setUserProperty(const std::string& name, const std::string& value) {
  userProperties_[name] = value;
  analytics_log::append({{"service", "primary"}, {"user_property", {{name, value}}}});
}

void DesktopAnalytics::setUserId(const std::string& id) {
  userId_ = id;
  analytics_log::append({{"service", "primary"}, {"user_id", id}});
}

void DesktopAnalytics::logEvent(const std::string& name) { send(name, {}, false); }

void DesktopAnalytics::logEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) {
  send(name, parameters, true);
}

void DesktopAnalytics::send(const std::string& name, std::span<const AnalyticsParameter> parameters,
                            bool withParameters) {
  // Comes before the collection check, so it throws even with collection off.
  if (behaviour_.throwOnSend) throw std::runtime_error("analytics send refused: " + name);
  if (!collectionEnabled_) return;
  nlohmann::ordered_json line{{"service", "primary"}, {"name", name}};
  // An event logged with an empty list still gets an empty "params" object; one logged without a
  // list has no such key.
  if (withParameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) params[p.name] = p.value;
    line["params"] = std::move(params);
  }
  analytics_log::append(std::move(line));
}

}  // namespace eng
