#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zandor {

struct Options {
  bool headless = false;
  bool help = false;
  long frames = -1;  // -1: the mode's default
  float dt = 1.f / 60.f;
  uint64_t seed = 1;
  std::string touchScript;
  std::vector<std::pair<long, std::string>> screenshots;  // frame, PNG path
  std::string dataDir;                                    // empty: the platform's per-user folder (or ZANDOR_DATA_DIR)
  std::string remoteConfig;                               // empty: ZANDOR_REMOTE_CONFIG, else none
  bool autoplay = false;
  int levels = 0;         // 0: no limit
  std::string summary;    // JSON written at exit
  std::string purchases;  // the desktop purchasing service's behaviour: ask, buy, cancel, fail, not-ready
  std::string ads;        // the desktop ad network's behaviour, e.g. "fill", "fail-load"

  bool developer = false;  // the developer tools: tuning panel, theme editor, frame overlay
  bool draw = false;       // --draw: a headless run draws every frame offscreen and times it
  int windowWidth = 0;     // --window WxH: the window's exact size; 0: the default, fitted to the display
  int windowHeight = 0;
  int fps = -1;  // --fps N: the window's frame cap over the game's own; 0: uncapped; -1: the game's
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

// The frames a run may take: --frames when given; with --levels, ten minutes of game time a level
// (a level takes about one), so that only a stuck run meets the limit; else 600 frames headless
// and no limit in the window.
long frameLimit(const Options& options);

}  // namespace zandor
