// The background writer: what reaches the disk and in which order when writes pile up behind a
// slow one, retries of failed writes, and what flush() reports.
#include "platform/storage/file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/storage/files.h"
#include "platform/storage/persist.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::storage::FileWriter;
using Writes = std::vector<std::pair<std::string, std::string>>;  // file name, content

// Stands in for the disk: fails a file's first tries as told, holds the very first write until
// released, so that a test can queue more behind it, remembers what it committed and commits it
// with writeAtomic.
class Disk {
 public:
  explicit Disk(std::map<std::string, int> failures = {}) : failures_(std::move(failures)) {}

  // Called by the writer, on its own thread when it is threaded, so all state is kept under the
  // mutex that the test's calls also take.
  bool write(const fs::path& file, std::string_view content) {
    std::unique_lock lock(mutex_);
    // Only the first call of all stops here. Waiting gives up the mutex, which lets the test queue
    // more writes and call release(). The condition on released_ also covers a release that came
    // before the wait.
    if (calls_++ == 0) {
      changed_.notify_all();
      changed_.wait(lock, [&] { return released_; });
    }
    // A file not named in the map gets a count of 0 and passes. With {"a", 2} the first two tries
    // of a fail and the third is committed.
    if (int& left = failures_[file.filename()]; left > 0) {
      --left;
      return false;
    }
    // Failed tries never get this far, so the list holds the accepted writes in their order.
    committed_.emplace_back(file.filename(), std::string(content));
    return eng::storage::writeAtomic(file, content);
  }
  // Tests the call count rather than relying on the notification, so it returns at once if the
  // write has already arrived.
  void waitForFirstWrite() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return calls_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  Writes committed() {
    std::lock_guard lock(mutex_);
    return committed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> failures_;
  int calls_ = 0;
  bool released_ = false;
  Writes committed_;
};

struct Counts {
  int warnings = 0, errors = 0;
};

Counts CountLog(const std::vector<eng::log::Level>& levels) {
  Counts c;
  // A comparison adds 1 when it holds and 0 otherwise; other levels are not counted.
  for (const auto level : levels) {
    c.warnings += level == eng::log::Level::Warning;
    c.errors += level == eng::log::Level::Error;
  }
  return c;
}

class FileWriterOnDisk : public TempDirTest {};

TEST_F(FileWriterOnDisk, WritesPiledUpBehindASlowOneCoalesceRetryAndReport) {
  // A file queued again keeps its place and takes the newer content: b=1, c=1, b=2 behind a=1
  // reach the disk as a=1, b=2, c=1. A failed try that will be repeated logs a warning and the
  // last one an error, so 3 attempts that all fail give 2 warnings and 1 error, and flush()
  // returns false.
  const struct {
    const char* name;
    std::map<std::string, int> failures;
    int attempts;
    std::chrono::milliseconds pause;
    Writes behind;  // queued while the first write, a=1, is still on its way
    Writes committed;
    bool flushOk;
    int warnings, errors;
  } cases[] = {
      {"the latest content of a file wins", {}, 4, {}, {{"a", "2"}, {"a", "3"}}, {{"a", "1"}, {"a", "3"}}, true, 0, 0},
      {"files go in the order they were first queued",
       {},
       4,
       {},
       {{"b", "1"}, {"c", "1"}, {"b", "2"}, {"a", "2"}},
       {{"a", "1"}, {"b", "2"}, {"c", "1"}, {"a", "2"}},
       true,
       0,
       0},
      {"a failed write is tried again", {{"a", 2}}, 4, {}, {}, {{"a", "1"}}, true, 2, 0},
      {"a write that keeps failing is given up; the others go on",
       {{"a", 5}},
       3,
       {},
       {{"b", "1"}},
       {{"b", "1"}},
       false,
       2,
       1},
      // The pause is long: only the newer write can end it.
      {"a newer write replaces one waiting to be tried again",
       {{"a", 1}},
       4,
       std::chrono::hours(1),
       {{"a", "2"}},
       {{"a", "2"}},
       true,
       1,
       0},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a directory of its own, which lets the commit watcher pick out its files by
    // their parent.
    const fs::path dir = dir_ / std::to_string(index++);
    fs::create_directory(dir);
    std::vector<eng::log::Level> levels;
    eng::log::setSink([&](eng::log::Level level, std::string_view) { levels.push_back(level); });
    // What the file holds when its commit is reported: the new content only once it was renamed
    // into place.
    Writes reported;
    eng::storage::watchCommits([&](const fs::path& f) {
      if (f.parent_path() == dir) reported.emplace_back(f.filename(), eng::storage::readText(f).value_or("(none)"));
    });
    // Declared before the writer, whose write function uses it, so it also outlives the writer.
    Disk disk(c.failures);
    {
      FileWriter writer(
          FileWriter::Options{.threaded = true,
                              .attempts = c.attempts,
                              .retryPause = c.pause,
                              .write = [&](const fs::path& f, std::string_view s) { return disk.write(f, s); }});
      writer.write(dir / "a", std::string("1"));
      // The first write must be under way before more are queued. Otherwise a=2 could replace a=1
      // while that is still waiting, and a=1 would never reach the disk.
      disk.waitForFirstWrite();
      for (const auto& [file, content] : c.behind) writer.write(dir / file, content);
      // Must come before flush(), which would otherwise wait for a write that is still held.
      disk.release();
      EXPECT_EQ(writer.flush(), c.flushOk);
      EXPECT_TRUE(writer.flush()) << "a flush reports only what was given up since the last one";
    }
    // Both callbacks refer to locals of this pass, so they are removed before those go away, and
    // only after the writer has ended.
    eng::storage::watchCommits(nullptr);
    eng::log::setSink(nullptr);
    EXPECT_EQ(disk.committed(), c.committed);
    EXPECT_EQ(reported, c.committed) << "each committed file is reported once it is whole in place";
    const Counts logged = CountLog(levels);
    EXPECT_EQ(logged.warnings, c.warnings);
    EXPECT_EQ(logged.errors, c.errors);
  }
}

TEST_F(FileWriterOnDisk, TheEndOfTheWriterFinishesWhatWasQueued) {
  {
    FileWriter writer;
    // How many of these reach the disk depends on timing, but the last one, "19", must be what
    // remains.
    for (int i = 0; i < 20; ++i) writer.write(dir_ / "prefs.json", std::to_string(i));
    // Content can also be given as a function that yields the text.
    writer.write(dir_ / "save.dat", FileWriter::Content([] { return std::string("record"); }));
  }
  EXPECT_EQ(eng::storage::readText(dir_ / "prefs.json"), "19");
  EXPECT_EQ(eng::storage::readText(dir_ / "save.dat"), "record");
}

TEST_F(FileWriterOnDisk, WithoutThreadsTheWriteIsDoneBeforeWriteReturns) {
  std::vector<eng::log::Level> levels;
  eng::log::setSink([&](eng::log::Level level, std::string_view) { levels.push_back(level); });
  int calls = 0;
  FileWriter writer(FileWriter::Options{.threaded = false, .write = [&](const fs::path& f, std::string_view s) {
                                          // The first call returns false without touching the
                                          // disk, as ++calls > 1 stops the expression there; the
                                          // second writes the file.
                                          return ++calls > 1 && eng::storage::writeAtomic(f, s);
                                        }});
  writer.write(dir_ / "save.dat", std::string("new"));
  eng::log::setSink(nullptr);
  // Read without a flush: the retry has to be finished by the time write() returns as well.
  EXPECT_EQ(eng::storage::readText(dir_ / "save.dat"), "new");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(CountLog(levels).warnings, 1);
  EXPECT_TRUE(writer.flush());
}

}  // namespace
