#include "gameplay/game_manager.h"

#include "core/need.h"
#include "data/config.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"

namespace Kelu {

void GameManager::awake() {
  // Class-wide, so a new run of the engine (a new test) starts from false again.
  AnalyticsReady.store(false, std::memory_order_release);
  eng::Runtime::current().time().setTargetFrameRate(TARGET_FRAME_RATE);
  // The check's callback may come from another thread, where Config must not be created.
  Config::Instance();
  eng::Runtime::current().services().analytics().checkDependencies(&GameManager::OnDependencyCheckCompleted);
  eng::Runtime::current().services().social().init();
  if (OnPurchasesInitRequested) OnPurchasesInitRequested();
}

void GameManager::OnDependencyCheckCompleted(eng::DependencyStatus status) {
  Config* config = KELU_NEED(Config);
  if (status != eng::DependencyStatus::Available) {
    if (config) config->StartWithBuiltInValues();
    return;
  }
  if (config) config->Init();
  eng::AnalyticsService& analytics = eng::Runtime::current().services().analytics();
  analytics.setCollectionEnabled(true);
  analytics.setUserProperty(eng::AnalyticsService::kUserPropertySignUpMethod, SIGN_UP_METHOD);
  analytics.setUserId(eng::Runtime::current().services().device().uniqueDeviceId());
  AnalyticsReady.store(true, std::memory_order_release);
}

}  // namespace Kelu
