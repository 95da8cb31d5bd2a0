#include "platform/services/service_clock.h"

#include <algorithm>

#include "platform/base/log.h"

namespace eng {

ServiceClock& ServiceClock::shared() {
  // Never destroyed: a runtime may still list it as a system while statics go away.
  static ServiceClock* clock = new ServiceClock();
  return *clock;
}

ServiceClock::ServiceClock() {
  entries_.reserve(16);
  running_.reserve(16);
}

void ServiceClock::joinCurrent() {
  ServiceClock& clock = shared();
  if (Runtime* rt = Runtime::currentOrNull()) clock.join(*rt);
}

void ServiceClock::join(Runtime& rt) {
  if (joined_ == &rt && joinedRun_ == rt.serial()) return;
  joined_ = &rt;
  joinedRun_ = rt.serial();
  rt.addSystem(this);
}

void ServiceClock::after(double delaySeconds, Task task, const void* owner) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) {
    log::warning("Service clock: no runtime is running; a delayed service call is dropped");
    return;
  }
  const uint64_t run = rt->serial();
  std::erase_if(entries_, [run](const Entry& e) { return e.run != run; });
  entries_.push_back({rt->time().unscaledTime() + std::max(0.0, delaySeconds), run, owner, std::move(task)});
  // Systems are added from the posted step at the start of a frame, never while the runtime is
  // walking its systems (a task may itself schedule the first work of a new runtime).
  if (!(joined_ == rt && joinedRun_ == run) && joinRequestedRun_ != run) {
    joinRequestedRun_ = run;
    rt->postToMainThread(&ServiceClock::joinCurrent);
  }
}

void ServiceClock::cancel(const void* owner) {
  if (!owner) return;
  std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
  for (Entry& e : running_)
    if (e.owner == owner) e.task = nullptr;
}

std::size_t ServiceClock::pending() const {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) return 0;
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [run = rt->serial()](const Entry& e) { return e.run == run; }));
}

void ServiceClock::tick() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || rt != joined_ || rt->serial() != joinedRun_ || entries_.empty()) return;
  const double now = rt->time().unscaledTime();
  const uint64_t run = joinedRun_;
  // Due tasks move out first: running them may schedule more, which wait for a later tick.
  for (std::size_t i = 0; i < entries_.size();) {
    if (entries_[i].run != run) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (entries_[i].due <= now) {
      running_.push_back(std::move(entries_[i]));
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Earliest first, scheduling order among equals (an insertion sort: no buffer to allocate).
  for (std::size_t i = 1; i < running_.size(); ++i)
    for (std::size_t j = i; j > 0 && running_[j].due < running_[j - 1].due; --j)
      std::swap(running_[j], running_[j - 1]);
  for (std::size_t i = 0; i < running_.size(); ++i) {
    Task task = std::move(running_[i].task);
    running_[i].task = nullptr;
    if (task) task();
  }
  running_.clear();
}

}  // namespace eng
