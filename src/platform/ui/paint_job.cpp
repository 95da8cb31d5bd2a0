#include "platform/ui/paint_job.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

#if defined(ZANDOR_THREADS) && !defined(__EMSCRIPTEN__)
constexpr bool kPaintOnThread = true;
#else
constexpr bool kPaintOnThread = false;
#endif

namespace {
std::atomic<bool> onlyWhenTaken{false};

// Painters shared by every job, started with the first one. A job nobody holds any more is
// skipped; one under way when the program ends is finished first.
class Painters {
 public:
  static Painters& instance() {
    static Painters painters;
    return painters;
  }
  void queue(const std::shared_ptr<PaintJob>& job) {
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) {
        // The main thread draws meanwhile: one painter less than the cores, and two at most.
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
      }
      waiting_.push_back(job);
    }
    wake_.notify_one();
  }
  void waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && busy_ == 0; });
  }
  ~Painters() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::shared_ptr<PaintJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        job = waiting_.front().lock();
        waiting_.pop_front();
        ++busy_;
      }
      if (job) job->paintIfWaiting();
      job.reset();
      {
        std::lock_guard lock(mutex_);
        --busy_;
      }
      idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int busy_ = 0;
  std::deque<std::weak_ptr<PaintJob>> waiting_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};
}  // namespace

std::shared_ptr<PaintJob> PaintJob::start(Paint paint) {
  auto job = std::make_shared<PaintJob>(std::move(paint));
  if (kPaintOnThread && !onlyWhenTaken.load()) {
    job->queued_ = true;
    Painters::instance().queue(job);
  }
  return job;
}

void PaintJob::setPaintOnlyWhenTaken(bool value) { onlyWhenTaken.store(value); }

void PaintJob::waitForPainters() {
  if (kPaintOnThread) Painters::instance().waitUntilIdle();
}

PaintJob::PaintJob(Paint paint) : paint_(std::move(paint)) {}

// A painter holds the job while it paints, so nothing is under way by now.
PaintJob::~PaintJob() = default;

void PaintJob::paintIfWaiting() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return;
    state_ = State::Painting;
  }
  Bitmap painted = paint_();
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(painted);
    paint_ = nullptr;
    state_ = State::Done;
  }
  done_.notify_all();
}

bool PaintJob::ready() {
  std::lock_guard lock(mutex_);
  return !queued_ || state_ == State::Done;
}

Bitmap PaintJob::take() {
  paintIfWaiting();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::Done; });
  return std::move(result_);
}

}  // namespace eng
