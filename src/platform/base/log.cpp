#include "platform/base/log.h"

#include <cstdio>

namespace eng::log {
namespace {
Sink& currentSink() {
  static Sink sink;
  return sink;
}
}  // namespace

void setSink(Sink sink) { currentSink() = std::move(sink); }

const char* levelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

void write(Level level, std::string_view message) {
  if (auto& sink = currentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace eng::log
