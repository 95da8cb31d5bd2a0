#pragma once
// The start-up service in the app's first scene: fixes the frame rate, starts the analytics
// service's dependency check (whose answer starts the remote configuration), the social network's
// SDK and the purchases.
#include <atomic>
#include <functional>

#include "core/singleton.h"
#include "platform/services/analytics_service.h"
#include "services/analytics.h"

namespace Kelu {

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;
  static constexpr const char* SIGN_UP_METHOD = "Google";

  // True once the analytics service has confirmed its dependencies and the remote configuration
  // has been started. Written by the dependency check's callback, which may run on another thread.
  // The flag belongs to the analytics service, which holds its events back until then.
  static inline std::atomic<bool>& AnalyticsReady = Analytics::PrimaryServiceReady;

  // Where the purchase manager starts (IAP.Init()); the purchases code sets it before the first
  // scene is created. Empty: no purchases in this build.
  static inline std::function<void()> OnPurchasesInitRequested;

  void awake() override;

  // The dependency check's answer. Anything but available: analytics stays off and the game goes
  // on with the built-in configuration, so that it still reaches the home screen.
  static void OnDependencyCheckCompleted(eng::DependencyStatus status);
};

}  // namespace Kelu
