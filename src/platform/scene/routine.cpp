/*
 * Suspends a coroutine by recording in its promise what it waits for, and resumes it once step()
 * finds that wait over. Each co_await passes through an await_transform overload, which sets the
 * wait kind and its frame, time, condition or child. step() has to be called repeatedly, as
 * Runtime does once a frame; a parent steps its child through the same function, so it can go on
 * in the frame the child finishes.
 */
#include "platform/scene/routine.h"

#include "platform/scene/runtime.h"

namespace eng {

using P = Routine::promise_type;

coro::suspend_always P::await_transform(NextFrame) {
  wait = Wait::Frame;
  yieldFrame = Runtime::current().time().frameCount();
  return {};
}

// At game time 2.0 a wait of 0.5 gives resumeAt 2.5. A wait of 0 still lasts until a later frame,
// since step() also requires frame > yieldFrame.
coro::suspend_always P::await_transform(WaitForSeconds w) {
  wait = Wait::GameTime;
  resumeAt = Runtime::current().time().time() + w.seconds;
  yieldFrame = Runtime::current().time().frameCount();
  return {};
}

coro::suspend_always P::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::RealTime;
  resumeAt = Runtime::current().time().realtimeSinceStartup() + w.seconds;
  yieldFrame = Runtime::current().time().frameCount();
  return {};
}

coro::suspend_always P::await_transform(WaitUntil w) {
  wait = Wait::Until;
  until = std::move(w.condition);
  return {};
}

coro::suspend_always P::await_transform(Routine&& c) {
  wait = Wait::Child;
  child = c.release();
  // The child runs at once up to its own first wait, as a started routine does.
  if (child) {
    child.resume();
    if (child.promise().error) std::rethrow_exception(child.promise().error);
  }
  return {};
}

P::~promise_type() {
  if (child) child.destroy();
}

bool Routine::step(Handle h, long frame, double gameTime, double realTime) {
  if (h.done()) return true;
  auto& p = h.promise();
  bool ready = false;
  switch (p.wait) {
    case Wait::None: ready = true; break;
    case Wait::Frame: ready = frame > p.yieldFrame; break;
    case Wait::GameTime: ready = frame > p.yieldFrame && gameTime >= p.resumeAt - 1e-9; break;
    case Wait::RealTime: ready = frame > p.yieldFrame && realTime >= p.resumeAt - 1e-9; break;
    case Wait::Until: ready = !p.until || p.until(); break;
    case Wait::Child:
      ready = !p.child || step(p.child, frame, gameTime, realTime);
      if (ready && p.child) {
        p.child.destroy();
        p.child = {};
      }
      break;
  }
  if (!ready) return false;
  // Cleared before resuming, because the body records its next wait while it runs and a later
  // reset would erase it.
  p.wait = Wait::None;
  p.until = nullptr;
  h.resume();
  if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  return h.done();
}

}  // namespace eng
