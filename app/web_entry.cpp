#include "web_entry.h"

#include "page_status.h"
#include "platform/host/common/engine.h"
#include "platform/host/web/web_device.h"
#include "platform/host/web/web_host.h"
#include "zandor_app.h"

namespace zandor {

int runWeb(const Options& options, eng::ServicesDef services) {
  if (!services.device) services.device = std::make_shared<eng::WebDevice>();
  eng::LoopOptions loop;
  loop.engine.seed = options.seed;
  loop.engine.audio = eng::AudioDeviceOptions{eng::AudioOutput::Default};
  loop.engine.services = std::move(services);
  loop.frameLimit = frameLimit(options);
  // Both live as long as the page: the browser calls the frames after main() has returned.
  auto* app = new Kelu::ZandorApp(Kelu::RunPlan{options.autoplay, options.seed, options.levels});
  auto* status = new PageStatusApp(*app, eng::publishPageStatus);
  auto* host = new eng::WebHost(*status, std::move(loop));
  return host->start() ? 0 : 1;
}

}  // namespace zandor
