#include "platform/services/analytics_log.h"

#include <fstream>

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace eng::analytics_log {

std::filesystem::path file() { return Runtime::current().services().dataDirectory() / kFileName; }

void append(nlohmann::ordered_json line) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) {
    log::warning("Analytics log: no engine is running; a line is dropped");
    return;
  }
  line["t"] = rt->time().realtimeSinceStartup();
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::ofstream out(file(), std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  static bool failureLogged = false;
  if (!out && !failureLogged) {
    failureLogged = true;
    log::warning("Analytics log: cannot write " + file().string());
  }
}

}  // namespace eng::analytics_log
