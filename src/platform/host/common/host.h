#pragma once
// What a host does around each frame of the shared loop (see FrameLoop::run): bring in the
// frame's input, say how long the frame lasted, and show it. A host that cannot block (a browser
// tab) calls FrameLoop::frame() from its own callback instead.
namespace eng {

class Engine;
class Runtime;

class Host {
 public:
  virtual ~Host() = default;
  // Puts the coming frame's input into the runtime. A host that must not run frames now (a
  // minimised window) waits here; closing the window asks the runtime to quit.
  virtual void pump(Runtime& runtime) = 0;
  // The unscaled length of the coming frame, in seconds.
  virtual float frameTime(Runtime& runtime) = 0;
  // After each frame that ran: show it, take the screenshots asked for, pace the next one.
  // `frame` counts the frames run so far (1 after the first).
  virtual void present(Engine& engine, long frame) = 0;
};

}  // namespace eng
