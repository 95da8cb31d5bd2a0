#include "platform/services/services.h"

#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/services/desktop_social.h"

namespace eng {
namespace {

std::shared_ptr<AnalyticsService>& analyticsSlot() {
  static std::shared_ptr<AnalyticsService> service = std::make_shared<DesktopAnalytics>();
  return service;
}
std::shared_ptr<SocialService>& socialSlot() {
  static std::shared_ptr<SocialService> service = std::make_shared<DesktopSocial>();
  return service;
}
std::shared_ptr<RemoteConfigService>& remoteConfigSlot() {
  static std::shared_ptr<RemoteConfigService> service = std::make_shared<DesktopRemoteConfig>();
  return service;
}

}  // namespace

AnalyticsService& Services::analytics() { return *analyticsSlot(); }
SocialService& Services::social() { return *socialSlot(); }
RemoteConfigService& Services::remoteConfig() { return *remoteConfigSlot(); }

void Services::setAnalytics(std::shared_ptr<AnalyticsService> service) {
  analyticsSlot() = service ? std::move(service) : std::make_shared<DesktopAnalytics>();
}
void Services::setSocial(std::shared_ptr<SocialService> service) {
  socialSlot() = service ? std::move(service) : std::make_shared<DesktopSocial>();
}
void Services::setRemoteConfig(std::shared_ptr<RemoteConfigService> service) {
  remoteConfigSlot() = service ? std::move(service) : std::make_shared<DesktopRemoteConfig>();
}

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable (disabled)";
    case DependencyStatus::UnavailableMissing: return "unavailable (missing)";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable (update required)";
    case DependencyStatus::UnavailableOther: return "unavailable";
  }
  return "unknown";
}

const char* fetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "success";
    case FetchStatus::Failure: return "failure";
    case FetchStatus::Cancelled: return "cancelled";
  }
  return "unknown";
}

}  // namespace eng
