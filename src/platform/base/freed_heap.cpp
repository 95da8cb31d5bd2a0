#include "platform/base/freed_heap.h"

#include <cstdlib>  // defines __GLIBC__ where that is the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__GLIBC__) && defined(ZANDOR_THREADS)
#include <chrono>
#include <future>
#endif

namespace eng {

void releaseFreedHeap() {
#if defined(__GLIBC__) && defined(ZANDOR_THREADS)
  // A pass walks the whole heap (up to a millisecond or so): not on the frame. One under way
  // already covers this request.
  static std::future<void> pass;
  if (pass.valid() && pass.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  pass = std::async(std::launch::async, [] { malloc_trim(0); });
#elif defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
