#pragma once
// Desktop stand-in for the primary analytics service. The dependency check answers after a short
// delay on the engine clock; events, user properties and the user id go to the analytics log.
// Tests choose the check's answer and its delay, and can make every send throw.
#include <map>
#include <string>

#include "platform/services/analytics_service.h"

namespace eng {

class DesktopAnalytics : public AnalyticsService {
 public:
  struct Behaviour {
    double dependencyCheckDelay = 0.25;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool throwOnSend = false;  // every logEvent throws std::runtime_error
  };

  DesktopAnalytics() = default;
  explicit DesktopAnalytics(Behaviour behaviour) : behaviour_(behaviour) {}
  ~DesktopAnalytics() override;

  Behaviour& behaviour() { return behaviour_; }

  void checkDependencies(std::function<void(DependencyStatus)> done) override;
  void setCollectionEnabled(bool enabled) override;
  void setUserProperty(const std::string& name, const std::string& value) override;
  void setUserId(const std::string& id) override;
  void logEvent(const std::string& name) override;
  void logEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) override;

  bool collectionEnabled() const { return collectionEnabled_; }
  const std::string& userId() const { return userId_; }
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }

 private:
  void send(const std::string& name, std::span<const AnalyticsParameter> parameters, bool withParameters);

  Behaviour behaviour_;
  bool collectionEnabled_ = true;
  std::string userId_;
  std::map<std::string, std::string> userProperties_;
};

}  // namespace eng
