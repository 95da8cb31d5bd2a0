#pragma once
// The coroutine types the routines need. Older libc++ (the web toolchain's) ships them only as
// <experimental/coroutine>; everything else has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif
