/*
 * Turns a text with one command per line into input events sorted by frame, then feeds them to the
 * engine's input as frames go by. Parsing gives the whole script or stops at the first bad line.
 * apply() only moves next_ forward through the events, so it expects frame numbers that do not go
 * down.
 */
#include "platform/host/headless/touch_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/input.h"

namespace eng {
namespace {

bool readNumber(const std::string& token, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(token, &used);
    // The whole token must be used up: for "12px" stod reads 2 of 4 characters, so it is refused.
    // Text that is no number makes stod throw, which also ends as false.
    return used == token.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<TouchScript> TouchScript::parse(const std::string& text, std::string* error) {
  TouchScript script;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) -> std::optional<TouchScript> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    double frameValue = 0;
    std::string first;
    // Lines that held only a comment end up here too; they were already counted, so error messages
    // keep the text's own numbering.
    if (!(in >> first)) continue;  // blank line
    try {
      std::size_t used = 0;
      frameValue = std::stod(first, &used);
      if (used != first.size()) return fail("expected a frame number, got '" + first + "'");
    } catch (...) {
      return fail("expected a frame number, got '" + first + "'");
    }
    // The cast drops the fraction, so 2.5 differs from 2 and is refused, while 3.0 passes as frame
    // 3.
    if (frameValue < 0 || frameValue != static_cast<long>(frameValue)) return fail("frame must be a whole number >= 0");
    const long frame = static_cast<long>(frameValue);
    std::string command;
    if (!(in >> command)) return fail("missing command after the frame number");

    std::vector<double> args;
    for (std::string token; in >> token;) {
      double v = 0;
      if (!readNumber(token, v)) return fail("unexpected text after '" + command + "'");
      args.push_back(v);
    }

    auto finger = [&](std::size_t index) { return args.size() > index ? static_cast<int>(args[index]) : 0; };
    auto add = [&](long f, ScriptedInput::Kind kind, double x, double y, int fingerId, bool hasPos) {
      script.events_.push_back(
          ScriptedInput{f, kind, {static_cast<float>(x), static_cast<float>(y)}, fingerId, hasPos});
    };
    if (command == "down" || command == "move") {
      if (args.size() < 2 || args.size() > 3) return fail(command + " takes <x> <y> [finger]");
      add(frame, command == "down" ? ScriptedInput::Kind::Down : ScriptedInput::Kind::Move, args[0], args[1], finger(2),
          true);
    } else if (command == "up") {
      // The number of arguments chooses the meaning: "up" lifts finger 0 and "up 2" finger 2, both
      // without a position; "up 30 40" lifts finger 0 at that point, and "up 30 40 2" finger 2.
      if (args.size() == 0 || args.size() == 1) {
        add(frame, ScriptedInput::Kind::Up, 0, 0, finger(0), false);
      } else if (args.size() <= 3) {
        add(frame, ScriptedInput::Kind::Up, args[0], args[1], finger(2), true);
      } else {
        return fail("up takes [<x> <y>] [finger]");
      }
    } else if (command == "tap") {
      if (args.size() != 2) return fail("tap takes <x> <y>");
      add(frame, ScriptedInput::Kind::Down, args[0], args[1], 0, true);
      // The release comes one frame later, so the touch is down across a frame: "5 tap 100 200"
      // presses on frame 5 and lifts on 6.
      add(frame + 1, ScriptedInput::Kind::Up, args[0], args[1], 0, true);
    } else if (command == "hold") {
      if (args.size() != 3 || args[2] < 1) return fail("hold takes <x> <y> <frames>=1+");
      add(frame, ScriptedInput::Kind::Down, args[0], args[1], 0, true);
      // "10 hold 50 60 30" lifts on frame 40. A fraction of a frame is dropped, and the check
      // above keeps at least one.
      add(frame + static_cast<long>(args[2]), ScriptedInput::Kind::Up, args[0], args[1], 0, true);
    } else if (command == "back") {
      if (!args.empty()) return fail("back takes no arguments");
      add(frame, ScriptedInput::Kind::Back, 0, 0, 0, false);
    } else {
      return fail("unknown command '" + command + "'");
    }
    // apply() uses the finger as an index into lastPosition_, so no event outside this range may
    // get through.
    for (auto& e : script.events_)
      if (e.finger < 0 || e.finger > 9) return fail("finger must be 0..9");
  }
  // apply() stops at the first event of a later frame, so order matters: lines may come in any
  // order, and a hold's release can lie beyond the lines after it. The stable sort keeps events of
  // one frame in the order they were written.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
  return script;
}

std::optional<TouchScript> TouchScript::load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  auto script = parse(text.str(), &why);
  if (!script && error) *error = path + ": " + why;
  return script;
}

void TouchScript::apply(long frame, Input& input) {
  // Events of frames that were passed over are caught up here rather than lost, and several events
  // of one frame go out in one call.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptedInput& e = events_[next_++];
    // An up without a position lifts the finger where its last positioned event left it, for
    // example at the end of a move.
    glm::vec2 pos = e.hasPosition ? e.position : lastPosition_[e.finger];
    if (e.hasPosition) lastPosition_[e.finger] = e.position;
    switch (e.kind) {
      case ScriptedInput::Kind::Down: input.touchDown(e.finger, pos); break;
      case ScriptedInput::Kind::Move: input.touchMove(e.finger, pos); break;
      case ScriptedInput::Kind::Up: input.touchUp(e.finger, pos); break;
      case ScriptedInput::Kind::Back: input.backKey(); break;
    }
  }
}

}  // namespace eng
