#pragma once
// A picture painted off the main thread: start() begins painting at once on a thread of its own
// where the build has threads; take() gives the bitmap, waiting for the painting if it is not
// done yet. Without threads (the web build) take() paints it then. The painting must be a pure
// function of what it captured: it runs beside the game.
#include <functional>
#include <memory>
#include <thread>

#include "platform/ui/raster.h"

namespace eng {

class PaintJob {
 public:
  using Paint = std::function<Bitmap()>;
  static std::shared_ptr<PaintJob> start(Paint paint);
  // For a run that draws nothing (headless without screenshots): jobs started from now on paint
  // only when their bitmap is taken, which such a run never does.
  static void setPaintOnlyWhenTaken(bool onlyWhenTaken);

  explicit PaintJob(Paint paint);
  ~PaintJob();  // waits for a painting under way
  PaintJob(const PaintJob&) = delete;
  PaintJob& operator=(const PaintJob&) = delete;

  // Once: the painted bitmap.
  Bitmap take();

 private:
  Paint paint_;
  Bitmap result_;
  std::thread worker_;
};

}  // namespace eng
