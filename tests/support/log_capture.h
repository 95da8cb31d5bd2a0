/*
 * Keeps log lines as level name, colon and text from construction until destruction, when the sink
 * is cleared; count matches whole lines only, level prefix included.
 */
#pragma once
// Captures developer-log lines for the duration of a test.
#include <string>
#include <vector>

#include "platform/base/log.h"

struct LogCapture {
  LogCapture() {
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      lines.emplace_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
  }
  ~LogCapture() { eng::log::setSink(nullptr); }
  int count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};
