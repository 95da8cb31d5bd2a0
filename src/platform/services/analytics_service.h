#pragma once
// The primary analytics service: a check of its platform dependencies, named events with text
// parameters, user properties and the user id. Sends may throw; callers guard them.
#include <functional>
#include <span>
#include <string>

namespace eng {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableMissing,
  UnavailableUpdateRequired,
  UnavailableOther,
};

const char* dependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::string value;
};

class AnalyticsService {
 public:
  // The predefined user property that says how the player signed up.
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

  virtual ~AnalyticsService() = default;

  // Checks the platform dependencies; `done` runs once, later. A real service may call it on a
  // thread of its own, so it must only do thread-safe work.
  virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void setUserId(const std::string& id) = 0;
  virtual void logEvent(const std::string& name) = 0;
  virtual void logEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) = 0;
};

}  // namespace eng
