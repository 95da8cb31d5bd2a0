#include "platform/storage/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/storage/persist.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

// Closes the descriptor on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting the error that a delayed write may surface only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the data is
// already safe then, so a failure here is not an error.
void syncDirectory(const fs::path& dir) {
#if defined(O_DIRECTORY)
  Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
#else
  (void)dir;
#endif
}

constexpr std::string_view kTemporaryMark = ".tmp";

// A fresh name next to the target, ".NAME.tmpPID-N"; O_EXCL makes sure it is ours alone.
Descriptor createTemporary(const fs::path& file, fs::path& temporary, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = dir / ("." + file.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)));
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  return Descriptor(-1);
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name made by createTemporary, or 0 when the name is not one of those.
pid_t temporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view tail = name.substr(mark + kTemporaryMark.size());
  const size_t dash = tail.find('-');
  if (dash == std::string_view::npos || !allDigits(tail.substr(0, dash)) || !allDigits(tail.substr(dash + 1)) ||
      dash > 9)
    return 0;
  return static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
}

bool running(pid_t pid) { return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

bool appendToFile(const fs::path& file, std::string_view text) {
  // O_NONBLOCK keeps a pipe in the file's place from holding up the frame; it means nothing for
  // a regular file.
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.valid()) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const bool ok = writeAll(fd.get(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return fd.close() && ok;
}

int removeStaleTemporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const pid_t owner = temporaryOwner(it->path().filename().string());
    if (owner <= 0 || running(owner) || !it->is_regular_file(error)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::vector<uint8_t>> readBytes(const fs::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(info.st_size));
  uint8_t chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    data.insert(data.end(), chunk, chunk + got);
  }
  return data;
}

std::optional<std::string> readText(const fs::path& file) {
  auto bytes = readBytes(file);
  if (!bytes) return std::nullopt;
  size_t start = 0;
  if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) start = 3;
  return std::string(reinterpret_cast<const char*>(bytes->data()) + start, bytes->size() - start);
}

bool writeAtomic(const fs::path& file, std::span<const uint8_t> data) {
  if (file.empty() || !file.has_filename()) return false;

  // An existing file keeps its mode; a new one gets the usual 0666 less the umask.
  mode_t mode = 0666;
  struct stat existing {};
  const bool replacing = ::stat(file.c_str(), &existing) == 0;
  if (replacing) mode = existing.st_mode & 07777;

  fs::path temporary;
  Descriptor fd = createTemporary(file, temporary, mode);
  if (!fd.valid()) return false;

  bool ok = writeAll(fd.get(), data.data(), data.size());
  if (ok && replacing) ok = ::fchmod(fd.get(), mode) == 0;  // the umask may have narrowed it
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.close() && ok;
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
  onFileCommitted(file);
  return true;
}

bool writeAtomic(const fs::path& file, std::string_view text) {
  return writeAtomic(file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<fs::path> keepAside(const fs::path& file, std::string_view suffix, int keep, std::string* error) {
  const auto aside = [&](int n) {
    fs::path name = file;
    name += std::string(suffix) + (n > 0 ? "." + std::to_string(n) : std::string());
    return name;
  };
  // The oldest is overwritten by the one before it; a gap in the numbers is no error.
  for (int n = keep - 1; n > 0; --n) ::rename(aside(n - 1).c_str(), aside(n).c_str());
  const fs::path newest = aside(0);
  if (::rename(file.c_str(), newest.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  return newest;
}

}  // namespace eng::storage
