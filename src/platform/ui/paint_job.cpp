#include "platform/ui/paint_job.h"

#include <utility>

namespace eng {

#if defined(ZANDOR_THREADS) && !defined(__EMSCRIPTEN__)
constexpr bool kPaintOnThread = true;
#else
constexpr bool kPaintOnThread = false;
#endif

namespace {
std::atomic<bool> onlyWhenTaken{false};
}

std::shared_ptr<PaintJob> PaintJob::start(Paint paint) { return std::make_shared<PaintJob>(std::move(paint)); }

void PaintJob::setPaintOnlyWhenTaken(bool value) { onlyWhenTaken.store(value); }

PaintJob::PaintJob(Paint paint) : paint_(std::move(paint)) {
  if (kPaintOnThread && !onlyWhenTaken.load()) worker_ = std::thread([this] { result_ = paint_(); });
}

PaintJob::~PaintJob() {
  if (worker_.joinable()) worker_.join();
}

Bitmap PaintJob::take() {
  if (worker_.joinable())
    worker_.join();
  else if (paint_)
    result_ = paint_();
  paint_ = nullptr;
  return std::move(result_);
}

}  // namespace eng
