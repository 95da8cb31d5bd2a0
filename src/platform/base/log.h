#pragma once
// Developer log: plain text lines at three levels. Tests swap the sink to capture lines.
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Replaces the sink (nullptr restores the default, which writes to stderr).
void setSink(Sink sink);
void write(Level level, std::string_view message);

inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

const char* levelName(Level level);

// Text that came from outside (remote settings, a server's answer) as a line may carry it: at
// most `limit` bytes of it, cut at a character boundary and followed by how much was left out,
// with control characters written as \xNN so that it can never break or forge a line.
std::string excerpt(std::string_view text, size_t limit = 200);

}  // namespace eng::log
