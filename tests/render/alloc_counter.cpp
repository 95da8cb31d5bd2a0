/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the calls to new made while a Scope is open on the calling thread. Each Scope notes the thread's
 * running total when it opens and reports the growth since, so an outer scope also counts what a
 * nested one sees.
 */
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int64_t counted = 0;
thread_local int depth = 0;
}  // namespace

namespace test_alloc {
int64_t count() { return counted; }
Scope::Scope() : start_(counted) { ++depth; }
Scope::~Scope() { --depth; }
int64_t Scope::allocations() const { return counted - start_; }
}  // namespace test_alloc

void* operator new(std::size_t size) {
  if (depth > 0) ++counted;
  // malloc(0) may return null, which would look like exhausted memory and throw, so zero asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms must come from the same allocator as the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (depth > 0) ++counted;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
