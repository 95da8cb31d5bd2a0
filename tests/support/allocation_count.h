#pragma once
// The counters of allocation_counter.h, for the other files of a test program that read them.
#include <atomic>

namespace allocation_counting {
// Per thread: only what the counting test's own thread allocates is counted, not what painter or
// writer threads happen to allocate meanwhile.
inline thread_local bool counting = false;
inline std::atomic<long> allocations{0};
}  // namespace allocation_counting
