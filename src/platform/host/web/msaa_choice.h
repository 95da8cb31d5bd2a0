#pragma once
// Multisampling in a browser, chosen from how fast frames come rather than from the renderer's
// name (WebGL names every renderer the same). A page option fixes the choice; otherwise the
// page starts with multisampling on, and keeps it only while the frames keep pace: a median
// frame above the budget over a window of frames turns it off for the rest of the run.
#include <array>
#include <cstddef>

namespace eng::web {

class MsaaChoice {
 public:
  static constexpr int kSamples = 4;
  static constexpr std::size_t kWindow = 90;            // frames measured before deciding
  static constexpr double kBudgetSeconds = 1.0 / 45.0;  // slower than this: multisampling off

  // `fixed` >= 0 is the page's option (0 or 1: off); -1 lets the frame times decide.
  explicit MsaaChoice(int fixed = -1) : fixed_(fixed), samples_(fixed >= 0 ? fixed : kSamples) {}

  int samples() const { return samples_; }
  bool settled() const { return settled_; }

  // One frame's length; true when samples() changed.
  bool frame(double seconds);

 private:
  int fixed_;
  int samples_;
  bool settled_ = false;
  std::array<double, kWindow> times_{};
  std::size_t count_ = 0;
  std::size_t skip_ = 30;  // the first frames load and warm up; they say nothing of the pace
};

}  // namespace eng::web
