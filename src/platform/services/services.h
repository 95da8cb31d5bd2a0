#pragma once
// The outside services of the running platform: the primary analytics service, the social
// network's SDK and the remote configuration. The desktop implementations are installed until a
// host or a test installs others (fakes that are ready or not, throw or fail).
#include <memory>

#include "platform/services/analytics_service.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/social_service.h"

namespace eng {

class Services {
 public:
  static AnalyticsService& analytics();
  static SocialService& social();
  static RemoteConfigService& remoteConfig();

  // Null puts a fresh desktop implementation back.
  static void setAnalytics(std::shared_ptr<AnalyticsService> service);
  static void setSocial(std::shared_ptr<SocialService> service);
  static void setRemoteConfig(std::shared_ptr<RemoteConfigService> service);
};

}  // namespace eng
