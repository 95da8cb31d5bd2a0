#pragma once
// What a game gives the hosts: its content and its first scene. The hosts' one frame loop
// (FrameLoop) calls the frame hooks around each engine frame.
#include <string>

namespace eng {

class Runtime;

class App {
 public:
  virtual ~App() = default;
  // Registers scenes and templates, installs the game's systems.
  virtual void start(Runtime& runtime) = 0;
  // The scene loaded before the first frame.
  virtual std::string firstScene() const = 0;
  // Runs before/after every engine frame (bots, recorders, summaries).
  virtual void beforeFrame(Runtime&) {}
  virtual void afterFrame(Runtime&) {}
  // Asked after each frame; a game that has done its job (a scripted run) may end the loop.
  virtual bool finished(Runtime&) const { return false; }
  // Whether the run has a goal of its own that finished() reports (a number of levels to play):
  // a frame limit that stops it first cuts the run short, and the host fails.
  virtual bool hasGoal() const { return false; }
  // Runs once after the last frame, while the runtime still exists.
  virtual void stop(Runtime&) {}
};

}  // namespace eng
