#pragma once
// Timed work of the desktop services, run in the live runtime's frame on the engine clock
// (unscaled time, so the virtual clock in headless runs and tests). One process-wide clock joins
// each runtime as a System; work scheduled in a runtime that has since ended is dropped, since
// the objects it would call back belong to that run. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/runtime.h"

namespace eng {

class ServiceClock : private System {
 public:
  using Task = std::function<void()>;

  static ServiceClock& shared();

  // Runs `task` in the first frame whose start is at least `delaySeconds` after the start of the
  // current frame, and never inside this call (a delay of 0 means this frame's or the next
  // frame's tick). Without a runtime the task is dropped with a warning.
  // `owner` tags the task so that an owner going away can drop its work with cancel().
  void after(double delaySeconds, Task task, const void* owner = nullptr);
  // Drops every waiting task of `owner`, also one due in the tick that is running.
  void cancel(const void* owner);

  // Tasks still waiting in the current run.
  std::size_t pending() const;

 private:
  struct Entry {
    double due;
    uint64_t run;
    const void* owner;
    Task task;
  };

  ServiceClock();
  void tick() override;
  void join(Runtime& rt);
  static void joinCurrent();

  std::vector<Entry> entries_;
  std::vector<Entry> running_;
  Runtime* joined_ = nullptr;
  uint64_t joinedRun_ = 0;
  uint64_t joinRequestedRun_ = 0;
};

}  // namespace eng
