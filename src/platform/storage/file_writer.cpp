/*
 * Passes file writes through a queue to one worker thread, or performs them inside write() when
 * threading is off. One mutex guards the queue, the counters and the log lines; it is released
 * while content is made and written, so callers do not wait for the disk. The worker only collects
 * log lines; write(), flush() and the destructor print them through emitLog().
 */
#include "platform/storage/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace eng::storage {

FileWriter::FileWriter() : FileWriter(Options{}) {}

FileWriter::FileWriter(Options options) : options_(std::move(options)) {
  options_.attempts = std::max(1, options_.attempts);
  if (options_.threaded) worker_ = std::thread([this] { run(); });
}

FileWriter::~FileWriter() {
  {
    // Set under the mutex so the worker cannot test its condition, miss the change and sleep
    // through the notification. It still empties the queue before ending.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  emitLog();
}

void FileWriter::write(std::filesystem::path file, std::string content) {
  write(std::move(file), Content([text = std::move(content)] { return text; }));
}

void FileWriter::write(std::filesystem::path file, Content content) {
  Job job{std::move(file), std::move(content)};
  if (!options_.threaded) {
    writeInline(job);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // A job the worker has already taken is no longer in the queue, so a newer write of that file
    // gets its own entry and runs afterwards.
    const auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == job.file; });
    if (same != queue_.end())
      same->content = std::move(job.content);  // still waiting: the newer content takes its turn
    else
      queue_.push_back(std::move(job));
  }
  wake_.notify_all();
  emitLog();
}

bool FileWriter::flush() {
  std::unique_lock lock(mutex_);
  // busy_ covers the last job, which has left the queue but may not be on disk yet.
  idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
  const bool ok = givenUp_ == givenUpAtFlush_;
  givenUpAtFlush_ = givenUp_;
  lock.unlock();
  emitLog();
  return ok;
}

bool FileWriter::attempt(const Job& job, std::string& problem) {
  std::string bytes;
  try {
    bytes = job.content();
  } catch (const std::exception& e) {
    problem = e.what();
    return false;
  }
  // Cleared so that an older error is not reported when the write fails without setting errno.
  errno = 0;
  const bool ok = options_.write ? options_.write(job.file, bytes) : writeAtomic(job.file, bytes);
  if (!ok) problem = errno ? std::strerror(errno) : "the write failed";
  return ok;
}

void FileWriter::writeInline(const Job& job) {
  for (int tried = 1;; ++tried) {
    std::string problem;
    if (attempt(job, problem)) break;
    // Held only to the end of this pass, so it is free when emitLog() locks the same mutex.
    std::lock_guard lock(mutex_);
    if (tried >= options_.attempts) {
      warnings_.push_back({true, "storage: gave up writing " + job.file.string() + " after " + std::to_string(tried) +
                                     " tries: " + problem});
      ++givenUp_;
      break;
    }
    warnings_.push_back({false, "storage: could not write " + job.file.string() + " (" + problem + "); trying again"});
  }
  emitLog();
}

void FileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping with nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    auto pause = options_.retryPause;
    for (int tried = 1;; ++tried) {
      lock.unlock();
      std::string problem;
      const bool ok = attempt(job, problem);
      lock.lock();
      if (ok) break;
      if (tried >= options_.attempts) {
        warnings_.push_back({true, "storage: gave up writing " + job.file.string() + " after " + std::to_string(tried) +
                                       " tries: " + problem});
        ++givenUp_;
        break;
      }
      warnings_.push_back(
          {false, "storage: could not write " + job.file.string() + " (" + problem + "); trying again"});
      // A newer write of this file queued during the pause replaces this one.
      const auto newer = [&] {
        return std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == job.file; });
      };
      // Pauses 50, 100, then 200 ms with the default four tries, releasing the mutex so write()
      // can queue. A job dropped for newer content does not count as given up.
      if (wake_.wait_for(lock, pause, newer)) break;
      pause *= 2;
    }
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void FileWriter::emitLog() {
  std::vector<Line> lines;
  {
    std::lock_guard lock(mutex_);
    if (warnings_.empty()) return;
    // Taken out under the lock but logged after it, so slow logging does not hold up the worker.
    lines.swap(warnings_);
  }
  for (const Line& line : lines) {
    if (line.error)
      log::error(line.text);
    else
      log::warning(line.text);
  }
}

}  // namespace eng::storage
