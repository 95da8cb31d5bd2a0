// Native files are on the disk once written and renamed; nothing more to copy anywhere.
#include <mutex>
#include <utility>

#include "platform/storage/persist.h"

namespace eng::storage {
namespace {

// Commits come from the background writer's thread.
std::mutex& watchMutex() {
  static std::mutex mutex;
  return mutex;
}

CommitWatch& watcher() {
  static CommitWatch watch;
  return watch;
}

}  // namespace

void mountPersistent(const std::filesystem::path&) {}
bool persistentReady() { return true; }

void onFileCommitted(const std::filesystem::path& file) {
  std::lock_guard lock(watchMutex());
  if (watcher()) watcher()(file);
}

void watchCommits(CommitWatch watch) {
  std::lock_guard lock(watchMutex());
  watcher() = std::move(watch);
}

void flushPersistent() {}
int persistentFlushesDone() { return 0; }

}  // namespace eng::storage
