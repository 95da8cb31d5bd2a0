/*
 * Fills buffers with randomness from the operating system. The preprocessor picks getrandom,
 * getentropy or a stub that always fails, and fill() turns to /dev/urandom when that first route
 * returns false. Success is reported only once the whole buffer is written.
 */
#include "platform/crypto/random.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && (!defined(__ANDROID__) || __ANDROID_API__ >= 28)
#include <sys/random.h>
#define ZANDOR_HAVE_GETRANDOM 1
#elif defined(__EMSCRIPTEN__) || defined(__APPLE__) || defined(__OpenBSD__) || defined(__FreeBSD__)
#include <sys/random.h>
#define ZANDOR_HAVE_GETENTROPY 1
#endif

namespace eng::crypto {
namespace {

#if defined(ZANDOR_HAVE_GETRANDOM)
bool fillFromSystemCall(std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    // May deliver fewer bytes than asked, so the loop advances by what arrived and requests the
    // rest.
    ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;  // ENOSYS on old kernels: the caller falls back to the device
    }
    done += static_cast<size_t>(got);
  }
  return true;
}
#elif defined(ZANDOR_HAVE_GETENTROPY)
bool fillFromSystemCall(std::span<uint8_t> out) {
  constexpr size_t kMaxPerCall = 256;  // getentropy refuses larger requests
  for (size_t done = 0; done < out.size();) {
    size_t chunk = std::min(kMaxPerCall, out.size() - done);
    if (::getentropy(out.data() + done, chunk) != 0) return false;
    done += chunk;
  }
  return true;
}
#else
bool fillFromSystemCall(std::span<uint8_t>) { return false; }
#endif

bool fillFromDevice(std::span<uint8_t> out) {
  // O_CLOEXEC keeps the descriptor from passing to a program started by another thread meanwhile.
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < out.size()) {
    ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 means end of file, and retrying it could loop forever; the size comparison below
    // then reports failure.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  return done == out.size();
}

}  // namespace

bool fill(std::span<uint8_t> out) {
  if (out.empty()) return true;
  // The device pass starts again at the first byte, overwriting whatever a failed first route left
  // behind.
  return fillFromSystemCall(out) || fillFromDevice(out);
}

std::optional<std::vector<uint8_t>> randomBytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  if (!fill(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace eng::crypto
