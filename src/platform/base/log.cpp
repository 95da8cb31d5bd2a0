/*
 * Sends log lines to one shared sink, or to stderr while none is set, and makes outside text fit
 * for a single line.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <string>

namespace eng::log {
namespace {
Sink& currentSink() {
  // Built on first use, so logging also works while other static objects are being constructed.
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

std::string excerpt(std::string_view text, size_t limit) {
  size_t cut = text.size();
  if (cut > limit) {
    // With limit 4, a two-byte character at bytes 3 and 4 moves the cut back to 3.
    cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  }
  std::string out;
  out.reserve(cut + 32);
  for (const char c : text.substr(0, cut)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    // Room for four characters, such as \x0A, and the terminator.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  }
  if (cut < text.size()) out += "... (" + std::to_string(text.size() - cut) + " more bytes)";
  return out;
}

void write(Level level, std::string_view message) {
  if (auto& sink = currentSink()) {
    sink(level, message);
    return;
  }
  // The explicit length is needed because a string_view may lack a terminator.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace eng::log
