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

}  // namespace eng::log
