/*
 * Replaces the plain, array and nothrow forms of global operator new with malloc-backed ones that
 * bump a program-wide atomic and a per-thread counter. Callers read a counter before and after a
 * stretch of work and subtract.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
thread_local uint64_t threadAllocations = 0;
}  // namespace

uint64_t bench::allocationCount() { return allocations.load(std::memory_order_relaxed); }
uint64_t bench::threadAllocationCount() { return threadAllocations; }

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  // malloc(0) may return null, which would be taken for failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
