#pragma once
// Writes whole files off the frame. write() queues and returns; a worker thread makes the
// content and replaces the file with writeAtomic (temporary file, fsync, rename), so a crash
// still leaves the old file or the new one whole (writeAtomic reports each committed file to
// onFileCommitted, persist.h, which keeps the browser's copy in step). Writes of one file coalesce: while one waits,
// a newer one takes its place, and a file is never written with older content after newer.
// Files are written in the order they were first queued. A failed write is tried again after a
// pause that doubles each time, then given up; both are logged. flush() waits until everything
// queued before it is on disk or given up (the game flushes when it is paused or quits); the
// destructor flushes too.
// Without threads (the web build, or ZANDOR_THREADS=OFF) a write happens at once, inside write().
// Log lines of the worker are written on the calling thread, at the next write(), flush() or at
// the end, so that the log never sees two threads.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng::storage {

class FileWriter {
 public:
  // Makes the bytes of one write. It runs on the worker, so a slow one (a cipher) costs the
  // frame nothing; it must not touch game state. An exception counts as a failed write.
  using Content = std::function<std::string()>;
  // The write itself: writeAtomic unless a test brings its own.
  using WriteFn = std::function<bool(const std::filesystem::path&, std::string_view)>;

#if defined(__EMSCRIPTEN__) || !defined(ZANDOR_THREADS)
  static constexpr bool kThreadsAvailable = false;
#else
  static constexpr bool kThreadsAvailable = true;
#endif

  struct Options {
    bool threaded = kThreadsAvailable;
    int attempts = 4;                          // tries of one write before it is given up
    std::chrono::milliseconds retryPause{50};  // before the second try; doubled for each next one
    WriteFn write;                             // empty: writeAtomic
  };

  FileWriter();
  explicit FileWriter(Options options);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::filesystem::path file, std::string content);
  void write(std::filesystem::path file, Content content);

  // Waits for every write queued so far. True when none of them was given up since the last flush.
  bool flush();

  bool threaded() const { return options_.threaded; }

 private:
  struct Job {
    std::filesystem::path file;
    Content content;
  };

  bool attempt(const Job& job, std::string& problem);  // one try; no lock held
  void run();                                          // the worker
  void emitLog();                                      // caller's thread
  void writeInline(const Job& job);

  Options options_;

  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job, or the end
  std::condition_variable idle_;  // flush(): the queue ran dry
  std::deque<Job> queue_;
  bool busy_ = false;  // the worker holds a job that left the queue
  bool stopping_ = false;
  uint64_t givenUp_ = 0;
  uint64_t givenUpAtFlush_ = 0;
  struct Line {
    bool error;
    std::string text;
  };
  std::vector<Line> warnings_;  // the worker's log lines, not yet written
  std::thread worker_;
};

}  // namespace eng::storage
