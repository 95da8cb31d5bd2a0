#pragma once
// Routines: coroutines that wait over frames. A routine is a function returning eng::Routine that
// uses co_await NextFrame{}, WaitForSeconds{s}, WaitForSecondsRealtime{s}, WaitUntil{pred} or
// co_await another Routine. Component::startRoutine() runs it; the runtime resumes it after the
// frame's update hooks.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/base/coroutine.h"

namespace eng {

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

using RoutineHandle = uint64_t;

class Routine {
 public:
  enum class Wait { None, Frame, GameTime, RealTime, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    long yieldFrame = 0;
    double resumeAt = 0.0;
    std::function<bool()> until;
    coro::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(WaitForSeconds w);
    coro::suspend_always await_transform(WaitForSecondsRealtime w);
    coro::suspend_always await_transform(WaitUntil w);
    coro::suspend_always await_transform(Routine&& child);
    ~promise_type();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Advances a suspended routine if its wait is over. Returns true when it has finished.
  // Rethrows an exception that escaped the routine's body.
  static bool step(Handle h, long frame, double gameTime, double realTime);

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace eng
