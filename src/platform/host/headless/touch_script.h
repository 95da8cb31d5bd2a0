#pragma once
// Scripted input for headless runs. One command per line, '#' starts a comment:
//
//   <frame> down <x> <y> [finger]   finger touches the screen (pixels, origin bottom-left)
//   <frame> move <x> <y> [finger]
//   <frame> up [<x> <y>] [finger]
//   <frame> tap <x> <y>             down at <frame>, up one frame later
//   <frame> hold <x> <y> <frames>   down at <frame>, up <frames> frames later
//   <frame> back                    the platform back key
//
// Frames count from 0 (the first frame the host runs). Finger defaults to 0.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class Input;

struct ScriptedInput {
  enum class Kind { Down, Move, Up, Back };
  long frame = 0;
  Kind kind = Kind::Down;
  glm::vec2 position{0.f};
  int finger = 0;
  bool hasPosition = false;
};

class TouchScript {
 public:
  // Parses the text; on failure returns nullopt and sets `error` to "line N: what is wrong".
  static std::optional<TouchScript> parse(const std::string& text, std::string* error);
  static std::optional<TouchScript> load(const std::string& path, std::string* error);

  // Feeds the events scheduled for `frame` into `input` (call before that frame runs).
  void apply(long frame, Input& input);
  const std::vector<ScriptedInput>& events() const { return events_; }
  long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  std::vector<ScriptedInput> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
  glm::vec2 lastPosition_[10] = {};
};

}  // namespace eng
