#pragma once
// The counters of allocation_counter.h, for the other files of a test program that read them.
#include <atomic>

namespace allocation_counting {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
}  // namespace allocation_counting
