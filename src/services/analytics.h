#pragma once
// The one place the game reports named events. Each event goes to the primary analytics service
// and to the social network's app events; each service has a queue that holds events until it is
// ready, flushed from the per-frame step.
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/services/analytics_service.h"
#include "platform/services/social_service.h"

namespace Kelu {

struct PrimaryAnalyticsEvent {
  PrimaryAnalyticsEvent(std::string name, std::optional<std::vector<eng::AnalyticsParameter>> parameters)
      : name(std::move(name)), parameters(std::move(parameters)) {}
  std::string name;
  std::optional<std::vector<eng::AnalyticsParameter>> parameters;
};

struct SecondaryAnalyticsEvent {
  SecondaryAnalyticsEvent(std::string name, std::optional<eng::AppEventParameters> parameters)
      : name(std::move(name)), parameters(std::move(parameters)) {}
  std::string name;
  std::optional<eng::AppEventParameters> parameters;
};

class Analytics : public Singleton<Analytics> {
 public:
  // Starts every error line about a failed send to the primary service.
  static constexpr const char* ERROR_PREFIX = "[Analytics] Primary analytics service failed: ";

  // True once the primary service's dependencies are confirmed and the remote configuration has
  // been started; the start-up sets it (as GameManager::AnalyticsReady), maybe from another thread.
  static inline std::atomic<bool> PrimaryServiceReady{false};

  // Held back until the primary service (PrimaryServiceReady) or the social network's SDK is
  // ready; no size limit.
  std::deque<PrimaryAnalyticsEvent> primaryEvents;
  std::deque<SecondaryAnalyticsEvent> secondaryEvents;

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& paramName, const std::string& paramValue);

  // Puts the event logger into the preferences, which report their switches through it.
  void awake() override;
  // Sends each backlog whose service has become ready.
  void update() override;

 private:
  static bool PrimaryReady();
  static bool SecondaryReady();
  static void SendPrimary(const std::string& name, const std::vector<eng::AnalyticsParameter>* parameters);
};

}  // namespace Kelu
