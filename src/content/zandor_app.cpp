#include "content/zandor_app.h"

#include "core/event_manager.h"
#include "core/utils.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace Kelu {
namespace {

// The app's first scene: the services that stay loaded for the whole run.
void buildGameManagerScene(eng::Scene&) {
  eng::Object* services = eng::Object::create("GameManager");
  services->addComponent<EventManager>();
  services->addComponent<Utils>();
  eng::Runtime::current().time().setTargetFrameRate(60);
}

}  // namespace

void ZandorApp::start(eng::Runtime& runtime) {
  runtime.scenes().registerScene("GameManager", buildGameManagerScene);
}

}  // namespace Kelu
