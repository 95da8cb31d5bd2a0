/*
 * Turns the command line into an Options value or a single error text, and works out how many
 * frames a run may take. parseOptions splits each argument into a name and a value, finds the name
 * in a table of rules, and lets that rule check the value and store it in Options. The first rule
 * to return a non-empty text ends the parse, and the half-filled Options is dropped with it.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_purchasing.h"

namespace zandor {
namespace {

// Accepts the text only if the number uses up all of it: "12x" stops before the end and empty text
// holds no number, so both fail, as does a value too large for T. On "12x" `out` has already
// become 12, so a caller must not use it after a false.
template <class T>
bool parseInteger(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Parses as double and checks the range before narrowing; `out` is written only on success.
bool parseSeconds(const std::string& text, float& out) {
  try {
    // stod stops quietly at the first character it cannot use: "0.5s" gives used = 3 against a
    // size of 4 and is refused.
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
  } catch (...) {
    // stod throws both for text without a number and for one outside double's range.
    return false;
  }
}

// One option's behaviour. `takesValue` decides whether the parser consumes the next argument; a
// rule without a value is called with an empty string.
struct OptionRule {
  bool takesValue;
  // Returns an error text, empty when the value was accepted.
  std::function<std::string(Options&, const std::string&)> apply;
};

// Built once, on the first call, and shared afterwards. Keys carry their dashes and are matched
// whole, so a shortened name is unknown.
const std::map<std::string, OptionRule>& optionRules() {
  static const std::map<std::string, OptionRule> table = {
      {"--help",
       {false,
        [](Options& o, const std::string&) {
          o.help = true;
          return std::string();
        }}},
      {"--headless",
       {false,
        [](Options& o, const std::string&) {
          o.headless = true;
          return std::string();
        }}},
      {"--frames",
       {true,
        [](Options& o, const std::string& v) {
          long n = 0;
          // Refusing 0 and below leaves the default -1 as the only "not given" value, which
          // frameLimit tells apart by its sign.
          if (!parseInteger(v, n) || n < 1)
            return std::string("--frames needs a whole number of at least 1, got '") + v + "'";
          o.frames = n;
          return std::string();
        }}},
      {"--dt",
       {true,
        [](Options& o, const std::string& v) {
          if (!parseSeconds(v, o.dt)) return std::string("--dt needs seconds in (0, 1], got '") + v + "'";
          return std::string();
        }}},
      {"--seed",
       {true,
        [](Options& o, const std::string& v) {
          // The seed is unsigned, and from_chars takes no minus sign for such a type; that is what
          // refuses "-1".
          if (!parseInteger(v, o.seed)) return std::string("--seed needs a whole number >= 0, got '") + v + "'";
          return std::string();
        }}},
      {"--screenshot",
       {true,
        [](Options& o, const std::string& v) {
          // The first colon splits, so the path may hold more of them: "120:a:b.png" is frame 120
          // and file "a:b.png".
          const auto colon = v.find(':');
          long frame = 0;
          // The missing-colon test has to come first, since npos + 1 wraps to 0. For "120:" the
          // colon is at 3 and 4 >= 4 refuses the empty path.
          if (colon == std::string::npos || !parseInteger(v.substr(0, colon), frame) || frame < 0 ||
              colon + 1 >= v.size())
            return std::string("--screenshot needs FRAME:FILE (e.g. 120:home.png), got '") + v + "'";
          // Appends, so repeats add up; a repeated option that assigns its field keeps the last
          // value.
          o.screenshots.emplace_back(frame, v.substr(colon + 1));
          return std::string();
        }}},
      {"--data-dir",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("--data-dir needs a folder");
          o.dataDir = v;
          return std::string();
        }}},
      {"--remote-config",
       {true,
        [](Options& o, const std::string& v) {
          // rfind with position 0 can match only at the start, which makes this a prefix test.
          if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
            return std::string("--remote-config needs an http:// or https:// URL, got '") + v + "'";
          o.remoteConfig = v;
          return std::string();
        }}},
      {"--autoplay",
       {false,
        [](Options& o, const std::string&) {
          o.autoplay = true;
          return std::string();
        }}},
      {"--levels",
       {true,
        [](Options& o, const std::string& v) {
          if (!parseInteger(v, o.levels) || o.levels < 1)
            return std::string("--levels needs a whole number of at least 1, got '") + v + "'";
          return std::string();
        }}},
      {"--summary",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("--summary needs a file");
          o.summary = v;
          return std::string();
        }}},
      {"--ads",
       {true,
        [](Options& o, const std::string& v) {
          std::string why;
          // Parsed only to check it; the text is what is kept. describeServices in main.cpp parses
          // it again and dereferences the result untested, so a mode must not get past here
          // unread.
          if (!eng::DesktopAdNetwork::parseBehaviour(v, &why))
            return std::string("--ads: ") + (why.empty() ? "cannot read '" + v + "'" : why);
          o.ads = v;
          return std::string();
        }}},
      {"--purchases",
       {true,
        [](Options& o, const std::string& v) {
          std::string why;
          if (!eng::DesktopPurchasing::parseBehaviour(v, &why)) return std::string("--purchases: ") + why;
          o.purchases = v;
          return std::string();
        }}},
      {"--window",
       {true,
        [](Options& o, const std::string& v) {
          const auto x = v.find('x');
          int w = 0, h = 0;
          // With "720x" the second substr is empty and fails to parse; with "720x1280x2" it is
          // "1280x2" and fails on the leftover.
          if (x == std::string::npos || !parseInteger(v.substr(0, x), w) || !parseInteger(v.substr(x + 1), h) ||
              w < 1 || h < 1 || w > 16384 || h > 16384)
            return std::string("--window needs WIDTHxHEIGHT in pixels (e.g. 720x1280), got '") + v + "'";
          // Both sides are set together, so code that tests only windowWidth > 0 may rely on the
          // height too.
          o.windowWidth = w;
          o.windowHeight = h;
          return std::string();
        }}},
      {"--fps",
       {true,
        [](Options& o, const std::string& v) {
          // 0 is a real choice here, so "not given" has to be -1, which this range keeps from
          // being typed.
          if (!parseInteger(v, o.fps) || o.fps < 0 || o.fps > 1000)
            return std::string("--fps needs frames a second from 0 (uncapped) to 1000, got '") + v + "'";
          return std::string();
        }}},
      {"--touch-script",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("--touch-script needs a file");
          o.touchScript = v;
          return std::string();
        }}},
      {"--developer",
       {false,
        [](Options& o, const std::string&) {
          o.developer = true;
          return std::string();
        }}},
      {"--draw",
       {false,
        [](Options& o, const std::string&) {
          o.draw = true;
          return std::string();
        }}},
  };
  return table;
}

}  // namespace

// Reads the arguments from left to right and stops at the first error. --help is an ordinary flag,
// so a bad option after it still fails the parse.
ParseResult parseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--ads=fill=0.5" becomes the name "--ads" and the value
    // "fill=0.5".
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      // The value must be copied out before `name` is cut, as both come from the same string.
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    auto it = optionRules().find(name);
    // Plain words without dashes end here too, because each argument must name a rule.
    if (it == optionRules().end()) return {std::nullopt, "unknown option '" + args[i] + "' (see --help)"};
    if (it->second.takesValue && !inlineValue) {
      if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
      // Takes the next argument whatever it looks like, and moves `i` on so that the loop does not
      // read it as an option.
      value = args[++i];
    } else if (!it->second.takesValue && inlineValue) {
      return {std::nullopt, name + " takes no value"};
    }
    if (std::string error = it->second.apply(options, value); !error.empty()) return {std::nullopt, error};
  }
  return {options, {}};
}

// An explicit --frames wins over --levels, which wins over the mode's default; 0 means no limit.
long frameLimit(const Options& options) {
  constexpr double kSecondsPerLevel = 10.0 * 60.0;
  constexpr long kHeadlessFrames = 600;
  if (options.frames > 0) return options.frames;
  // Three levels at the default dt are 1800 s / (1/60) = 108000 frames. The float 1/60 is slightly
  // too large and the quotient falls just short, so rounding matters: truncation would give
  // 107999.
  if (options.levels > 0) return std::lround(options.levels * kSecondsPerLevel / options.dt);
  return options.headless ? kHeadlessFrames : 0;
}

// The defaults and limits quoted here are typed by hand, so a change to Options, frameLimit or a
// rule has to be repeated in this text.
std::string usage() {
  return "Usage: zandor [options]\n"
         "  --headless            run without a window on the virtual clock\n"
         "  --frames N            stop after N frames (headless default 600; with --levels, ten\n"
         "                        minutes of play a level)\n"
         "  --dt SECONDS          fixed frame time of a headless run (default 1/60)\n"
         "  --seed S              seed of the game's randomness (default 1)\n"
         "  --touch-script FILE   scripted touches and back-key presses (see docs/touch-script.md)\n"
         "  --screenshot F:FILE   save frame F as a PNG (may be given several times)\n"
         "  --data-dir DIR        keep the save file, preferences and logs in DIR\n"
         "  --autoplay            a bot plays (headless runs)\n"
         "  --levels N            stop once N levels were won or lost; a run that meets its frame\n"
         "                        limit first says so and exits with status 4\n"
         "  --summary FILE        write how the run went as JSON at exit\n"
         "  --ads MODE            ad network behaviour: fill, no-fill, fill=F, fail-load, fail-show,\n"
         "                        no-rewarded, rewarded-fill=F, auto-close (comma-separated)\n"
         "  --purchases MODE      the store's answer to a purchase: ask (a sheet waits for the player),\n"
         "                        buy, cancel, fail, not-ready (headless default: cancel)\n"
         "  --remote-config URL   fetch the remote settings (a JSON object) from URL\n"
         "  --developer           developer tools: tuning panel, theme editor, frame overlay (in the\n"
         "                        window also Ctrl+Shift+D)\n"
         "  --window WxH          the window's size in pixels, exactly (e.g. 720x1280; default\n"
         "                        540x960 fitted to the display); headless, the size --draw draws\n"
         "  --draw                headless: draw every frame offscreen and count its drawing in the\n"
         "                        frame times (the same frames on every run of a seed)\n"
         "  --fps N               the window's frame cap, over the game's 60; 0: uncapped, without\n"
         "                        vsync; headless runs ignore it (their frame time is --dt)\n"
         "  --help                this text\n";
}

}  // namespace zandor
