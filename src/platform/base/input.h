#pragma once
// Touch input with phases and finger ids, plus the platform back key.
// Hosts push raw events at any time; beginFrame() turns them into this frame's touch states so that
// a press and a release in the same frame are still seen as Began in one frame and Ended in the next.
#include <array>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};       // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0.f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr std::size_t kMaxTouches = 10;
  static constexpr std::size_t kMaxPendingEvents = 64;

  // Host side: raw events, delivered at the next beginFrame().
  void touchDown(int fingerId, glm::vec2 position);
  void touchMove(int fingerId, glm::vec2 position);
  void touchUp(int fingerId, glm::vec2 position);
  void touchCancel(int fingerId);
  void backKey();
  // The window's developer chord (Ctrl+Shift+D).
  void developerKey();

  // Applies pending events: ended touches of the last frame disappear, new phases are set.
  void beginFrame();

  int touchCount() const { return static_cast<int>(count_); }
  const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  // The platform back key (Escape on the desktop) went down this frame.
  bool backPressed() const { return backPressed_; }
  bool developerKeyPressed() const { return developerKeyPressed_; }

  // Asked when the back key goes down, before anything reads it; true takes the key, so that
  // backPressed() stays false this frame. Developer panels close this way before any screen.
  using BackKeyTaker = std::function<bool()>;
  void setBackKeyTaker(BackKeyTaker taker) { backKeyTaker_ = std::move(taker); }

  // Whether a finger is over an interactable user-interface control; the UI layer installs the test.
  using UiHitTest = std::function<bool(int fingerId, glm::vec2 position)>;
  void setUiHitTest(UiHitTest test) { uiHitTest_ = std::move(test); }
  bool isOverUi(int fingerId) const;

  // Drops all touches and pending events (app pause, scene resets in tests).
  void clear();

 private:
  enum class EventKind { Down, Move, Up, Cancel, Back, Developer };
  struct Event {
    EventKind kind;
    int fingerId;
    glm::vec2 position;
  };
  void push(EventKind kind, int fingerId, glm::vec2 position);
  Touch* find(int fingerId);

  std::array<Touch, kMaxTouches> touches_{};
  std::size_t count_ = 0;
  std::array<Event, kMaxPendingEvents> pending_{};
  std::size_t pendingCount_ = 0;
  bool backPressed_ = false;
  bool developerKeyPressed_ = false;
  UiHitTest uiHitTest_;
  BackKeyTaker backKeyTaker_;
};

}  // namespace eng
