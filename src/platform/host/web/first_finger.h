#pragma once
// The one finger a browser page follows: the first that touches down, until it lifts. Other
// fingers are ignored, so a second finger never starts a second hold or a stray tap. Its
// browser identifier maps to engine finger 0, the one the mouse uses too.
namespace eng::web {

class FirstFinger {
 public:
  static constexpr int kEngineId = 0;

  // A finger came down; true when it is now the followed one.
  bool down(long identifier) {
    if (held_) return false;
    held_ = true;
    identifier_ = identifier;
    return true;
  }
  bool follows(long identifier) const { return held_ && identifier_ == identifier; }
  // A finger lifted or was cancelled; true when it was the followed one.
  bool up(long identifier) {
    if (!follows(identifier)) return false;
    held_ = false;
    return true;
  }
  bool held() const { return held_; }
  void clear() { held_ = false; }

 private:
  bool held_ = false;
  long identifier_ = 0;
};

}  // namespace eng::web
