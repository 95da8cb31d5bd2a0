#pragma once
// A picture painted off the main thread: start() queues it for a small pool of painters where
// the build has threads; take() gives the bitmap, waiting for a painting under way, or painting
// it on the spot if no painter has begun it yet. Without threads (the web build) take() paints
// it then. A few painters rather than a thread per picture: a burst of pictures (a screen's
// worth) then holds a few half-painted bitmaps and allocator arenas at a time, not one each.
// The painting must be a pure function of what it captured: it runs beside the game.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/ui/raster.h"

namespace eng {

class PaintJob {
 public:
  using Paint = std::function<Bitmap()>;
  static std::shared_ptr<PaintJob> start(Paint paint);
  // For a run that draws nothing (headless without screenshots): jobs started from now on paint
  // only when their bitmap is taken, which such a run never does.
  static void setPaintOnlyWhenTaken(bool onlyWhenTaken);
  // Waits until the painters have done every job queued so far. For a run on a virtual clock,
  // whose frames take microseconds: waiting after each frame makes a picture show in the same
  // frame on every run, as the painters keep up with a real one.
  static void waitForPainters();

  explicit PaintJob(Paint paint);
  ~PaintJob();
  PaintJob(const PaintJob&) = delete;
  PaintJob& operator=(const PaintJob&) = delete;

  // Once: the painted bitmap.
  Bitmap take();
  // Whether take() would wait for no painter: the picture is painted, or no painter was asked
  // for it (take() paints it then, as without threads).
  bool ready();
  // A painter's turn: paints the picture unless someone has begun it already.
  void paintIfWaiting();

 private:
  enum class State { Waiting, Painting, Done };
  Paint paint_;
  Bitmap result_;
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
  bool queued_ = false;
};

}  // namespace eng
