#pragma once
// Frame clock. The host feeds each frame's unscaled duration; everything else derives from it,
// so a headless run with a fixed step is exactly reproducible.

namespace eng {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // Frames longer than this are clamped so that a stall does not teleport the game.
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;

  // Starts a new frame that lasted `unscaledDt` seconds of real time.
  void beginFrame(float unscaledDt);

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }

  // Game time (scaled) and unscaled time since the first frame, in seconds.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Real time since start: the host's clock (the virtual clock in headless runs).
  double realtimeSinceStartup() const { return unscaledTime_; }
  long frameCount() const { return frameCount_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Virtual: the caller chooses each frame's duration (headless runs, tests), so frames may run
  // far ahead of the machine's clock. A host that measures its frames on that clock (a window)
  // says so; then work that waits on the outside world must never block a frame.
  bool virtualClock() const { return virtualClock_; }
  void setVirtualClock(bool isVirtual) { virtualClock_ = isVirtual; }

 private:
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  float smoothDeltaTime_ = 0.f;
  float timeScale_ = 1.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  long frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool virtualClock_ = true;
};

}  // namespace eng
