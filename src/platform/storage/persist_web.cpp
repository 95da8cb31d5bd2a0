// The data directory on IndexedDB (emscripten's IDBFS). FS.syncfs is asynchronous and must not
// overlap itself, so a commit during a copy asks for one more copy once it ends; no timer is
// involved, each commit starts (or queues) its copy at once.
#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/storage/persist.h"

namespace {

EM_JS(void, zandorMountStore, (const char* path), {
  var dir = UTF8ToString(path);
  var s = {ready : false, busy : false, again : false, done : 0, failed : 0};
  Module.zandorStore = s;
  try {
    FS.mkdirTree(dir);
  } catch (e) {
  }
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(
      true, function(err) {
        if (err) console.warn('zandor: could not load the saved data: ' + err);
        s.ready = true;
      });
  s.flush = function() {
    if (!s.ready) return;
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    FS.syncfs(
        false, function(err) {
          s.busy = false;
          if (err) {
            s.failed++;
            console.warn('zandor: could not store the data: ' + err);
          } else {
            s.done++;
          }
          if (s.again) {
            s.again = false;
            s.flush();
          }
        });
  };
  // Leaving the page (a reload, a closed tab) also copies what was appended since.
  if (typeof window != 'undefined')
    window.addEventListener(
        'pagehide', function() { s.flush(); });
});

EM_JS(int, zandorStoreReady, (), { return Module.zandorStore && Module.zandorStore.ready ? 1 : 0; });
EM_JS(void, zandorStoreFlush, (), {
  if (Module.zandorStore) Module.zandorStore.flush();
});
EM_JS(int, zandorStoreFlushes, (), { return Module.zandorStore ? Module.zandorStore.done : 0; });

}  // namespace

namespace eng::storage {
namespace {

std::string& mountPoint() {
  static std::string path;
  return path;
}

CommitWatch& watcher() {  // no threads here: nothing to lock
  static CommitWatch watch;
  return watch;
}

bool under(const std::filesystem::path& file, const std::string& dir) {
  const std::string text = file.lexically_normal().string();
  return !dir.empty() && text.size() > dir.size() && text.compare(0, dir.size(), dir) == 0 && text[dir.size()] == '/';
}

}  // namespace

void mountPersistent(const std::filesystem::path& dir) {
  mountPoint() = dir.lexically_normal().string();
  log::info("storage: loading " + mountPoint() + " from IndexedDB");
  zandorMountStore(mountPoint().c_str());
}

bool persistentReady() { return mountPoint().empty() || zandorStoreReady() != 0; }

void onFileCommitted(const std::filesystem::path& file) {
  if (under(file, mountPoint())) flushPersistent();
  if (watcher()) watcher()(file);
}

void watchCommits(CommitWatch watch) { watcher() = std::move(watch); }

void flushPersistent() {
  if (!mountPoint().empty()) zandorStoreFlush();
}

int persistentFlushesDone() { return mountPoint().empty() ? 0 : zandorStoreFlushes(); }

}  // namespace eng::storage
