#pragma once
// Counts heap allocations made by this program (operator new is replaced in alloc_counter.cpp).
#include <cstdint>

namespace bench {
uint64_t allocationCount();
// Those made by the calling thread alone (the game's, not its painters').
uint64_t threadAllocationCount();
}  // namespace bench
