/*
 * Queues raw touch and key events and turns them into one consistent set of touches per frame. The
 * host's calls all go through push(); beginFrame() first retires the touches that ended, then
 * replays the queue in order, and leaves in it whatever has to wait for the next frame. Readers
 * therefore see the touches change only in beginFrame() or clear().
 */
#include "platform/base/input.h"

namespace eng {

void Input::touchDown(int fingerId, glm::vec2 position) { push(EventKind::Down, fingerId, position); }
void Input::touchMove(int fingerId, glm::vec2 position) { push(EventKind::Move, fingerId, position); }
void Input::touchUp(int fingerId, glm::vec2 position) { push(EventKind::Up, fingerId, position); }
void Input::touchCancel(int fingerId) { push(EventKind::Cancel, fingerId, {}); }
void Input::backKey() { push(EventKind::Back, -1, {}); }
void Input::developerKey() { push(EventKind::Developer, -1, {}); }

void Input::push(EventKind kind, int fingerId, glm::vec2 position) {
  if (pendingCount_ == kMaxPendingEvents) {
    // Coalesce: a flood of moves must never drop a press or a release.
    for (std::size_t i = 0; i < pendingCount_; ++i) {
      if (pending_[i].kind == EventKind::Move) {
        // Shifting the rest down keeps the events in order. Positions are absolute, so a later
        // move of the same finger makes up for the lost one.
        for (std::size_t j = i + 1; j < pendingCount_; ++j) pending_[j - 1] = pending_[j];
        --pendingCount_;
        break;
      }
    }
    if (pendingCount_ == kMaxPendingEvents) return;
  }
  pending_[pendingCount_++] = Event{kind, fingerId, position};
}

Touch* Input::find(int fingerId) {
  for (std::size_t i = 0; i < count_; ++i)
    if (touches_[i].fingerId == fingerId) return &touches_[i];
  return nullptr;
}

void Input::beginFrame() {
  backPressed_ = false;
  developerKeyPressed_ = false;
  // Touches that ended last frame leave; the rest start out stationary.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    Touch t = touches_[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.f, 0.f};
    // Compacts in place: kept never runs ahead of i, so no unread touch is overwritten.
    touches_[kept++] = t;
  }
  count_ = kept;

  // Apply events in order; one that would undo a phase set this frame waits for the next frame.
  std::size_t deferred = 0;
  // Indexed by touch slot. Once one event of a finger has to wait, its later ones must wait too,
  // or they would overtake it.
  bool blocked[kMaxTouches + 1] = {};
  auto slot = [&](int fingerId) -> std::size_t {
    for (std::size_t i = 0; i < count_; ++i)
      if (touches_[i].fingerId == fingerId) return i;
    // Stands for a finger that has no touch.
    return kMaxTouches;
  };
  for (std::size_t e = 0; e < pendingCount_; ++e) {
    const Event ev = pending_[e];
    if (ev.kind == EventKind::Back) {
      backPressed_ = true;
      continue;
    }
    if (ev.kind == EventKind::Developer) {
      developerKeyPressed_ = true;
      continue;
    }
    std::size_t index = slot(ev.fingerId);
    const bool fingerBlocked = index < kMaxTouches ? blocked[index] : false;
    bool defer = fingerBlocked;
    if (!defer) {
      Touch* t = index < kMaxTouches ? &touches_[index] : nullptr;
      switch (ev.kind) {
        case EventKind::Down:
          if (t) {
            // A new press right after a release waits, so that Ended is seen for one frame before
            // the finger begins again.
            defer = t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended;
            if (!defer) {
              t->deltaPosition += ev.position - t->position;
              t->position = ev.position;
              t->phase = TouchPhase::Moved;
            }
          } else if (count_ < kMaxTouches) {
            // With every slot taken the press is dropped, and the finger's later moves and release
            // find no slot and do nothing.
            touches_[count_++] = Touch{ev.fingerId, ev.position, {0.f, 0.f}, TouchPhase::Began};
          }
          break;
        case EventKind::Move:
          if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
            // Movements add up over the frame: from x 10 to 14 and then 20 gives a delta of 10.
            t->deltaPosition += ev.position - t->position;
            t->position = ev.position;
            // A touch that began this frame stays Began, even though its position and delta
            // change.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          }
          break;
        case EventKind::Up:
        case EventKind::Cancel:
          if (t) {
            if (t->phase == TouchPhase::Began) {
              // For a press and release queued together, this frame shows Began; the next one
              // makes the touch stationary, replays the release and shows Ended.
              defer = true;  // the press must be seen for one frame first
            } else {
              if (ev.kind == EventKind::Up) {
                t->deltaPosition += ev.position - t->position;
                t->position = ev.position;
              }
              t->phase = ev.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            }
          }
          break;
        case EventKind::Back:
        case EventKind::Developer: break;
      }
    }
    if (defer) {
      if (index < kMaxTouches) blocked[index] = true;
      // deferred never exceeds e, so this overwrites only entries that were already read.
      pending_[deferred++] = ev;
    }
  }
  pendingCount_ = deferred;
  // Asked once per frame, however many back events were queued, and after the touches are up to
  // date.
  if (backPressed_ && backKeyTaker_ && backKeyTaker_()) backPressed_ = false;
}

bool Input::isOverUi(int fingerId) const {
  if (!uiHitTest_) return false;
  for (std::size_t i = 0; i < count_; ++i)
    if (touches_[i].fingerId == fingerId) return uiHitTest_(fingerId, touches_[i].position);
  return false;
}

void Input::clear() {
  // The installed UI test and back key taker stay in place.
  count_ = 0;
  pendingCount_ = 0;
  backPressed_ = false;
  developerKeyPressed_ = false;
}

}  // namespace eng
