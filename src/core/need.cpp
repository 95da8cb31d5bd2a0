#include "core/need.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/log.h"

namespace Kelu {
namespace {

void DefaultHandler(std::string_view what, const char* file, int line) {
  const std::string message =
      "[Need] missing " + std::string(what) + ", needed at " + file + ":" + std::to_string(line);
  eng::log::error(message);
#ifndef NDEBUG
  // The log may have a sink of its own; the reason must reach the terminal before the stop.
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
#endif
}

MissingWireHandler handler_ = &DefaultHandler;

}  // namespace

void SetMissingWireHandler(MissingWireHandler handler) { handler_ = handler ? handler : &DefaultHandler; }

void ReportMissingWire(std::string_view what, const char* file, int line) { handler_(what, file, line); }

}  // namespace Kelu
