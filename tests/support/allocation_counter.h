#pragma once
// Counts heap allocations of a thread while its `counting` is on, by replacing the global operator
// new. Include it in exactly one file of a test program (a second copy would define operator new
// twice).
#include <cstdlib>
#include <new>

#include "support/allocation_count.h"

// GCC takes the free() in these replacements for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (allocation_counting::counting) allocation_counting::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The no-throw forms too (std::stable_sort takes its buffer so): a sanitizer's own would pair
// with the free() below and be reported as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (allocation_counting::counting) allocation_counting::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
