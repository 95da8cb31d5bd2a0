/*
 * Opens an SDL2 window with a GL ES 3 context and runs an app in it. open() must succeed before
 * run(), which hands the app to a FrameLoop; the loop comes back through the Host overrides pump,
 * frameTime and present. pump turns SDL events into touches, back keys, pauses and quits by way of
 * Impl::handle, frameTime measures the clock, and present takes screenshots, swaps and paces.
 * These share the Impl, above all its two time stamps and the borrowed renderer pointer. close()
 * undoes open() and may be called at any stage.
 */
#include "platform/host/sdl/desktop_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/base/log.h"
#include "platform/host/common/engine.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gles_version.h"
#include "platform/render/screen.h"
#include "platform/scene/runtime.h"

namespace eng {
namespace {

// Engine finger ids for SDL's fingers and the mouse. The mouse's left button and the first
// finger down both get id 0, later fingers the lowest free id.
class FingerSlots {
 public:
  static constexpr int kNone = -1;
  // The slot index is the engine id. With ids 0 and 1 held, releasing 0 makes the next press
  // return 0 while the other finger keeps 1. A full table gives kNone, and the press is then
  // dropped by the caller.
  int press(SDL_FingerID finger) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (!used_[i]) {
        used_[i] = true;
        slots_[i] = finger;
        return static_cast<int>(i);
      }
    return kNone;
  }
  // used_ is tested first because release() leaves the old finger in slots_, where it would still
  // match.
  int find(SDL_FingerID finger) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (used_[i] && slots_[i] == finger) return static_cast<int>(i);
    return kNone;
  }
  // Passing kNone does nothing, so callers need not test for it.
  void release(int id) {
    if (id >= 0) used_[static_cast<std::size_t>(id)] = false;
  }
  void clear() { used_.fill(false); }

 private:
  // An entry counts only while used_ at the same index is true.
  std::array<SDL_FingerID, Input::kMaxTouches> slots_{};
  std::array<bool, Input::kMaxTouches> used_{};
};

// The mouse takes this finger id in the slot table, which real fingers never use.
constexpr SDL_FingerID kMouseFinger = static_cast<SDL_FingerID>(-42);

// Local time down to the millisecond, so that two shots within one second get different names: at
// 14:07:09 and 42 ms the name ends in "-140709-042.png". An empty directory means the current one.
std::string timestampedName(const std::string& directory) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::snprintf(name, sizeof(name), "zandor-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
  return (directory.empty() ? std::string(".") : directory) + "/" + name;
}

}  // namespace

// Keeps the SDL types out of the header. The window and the context are owned here and freed by
// close(); `renderer` and `record` are borrowed for the length of run().
struct DesktopHost::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // A window with a current GL ES 3 context, X11's GLX or EGL path as asked; on failure nothing
  // is left open and `why` says what failed.
  bool openGl(const std::string& title, int w, int h, Uint32 flags, bool egl, std::string& why) {
    // Has to be set before the window is made, since SDL chooses between GLX and EGL when it loads
    // GL for that window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
      why = std::string("SDL_CreateWindow: ") + SDL_GetError();
      return false;
    }
    context = SDL_GL_CreateContext(window);
    // The order of these checks matters: glGetString answers only for a current context, so the
    // version is read after SDL_GL_MakeCurrent has succeeded.
    if (!context) {
      why = std::string("no GL ES 3.0 context: ") + SDL_GetError();
    } else if (SDL_GL_MakeCurrent(window, context) != 0) {
      why = std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();
    } else if (const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
               !gl::OffersGlEs3(version)) {
      why = std::string("the context offers ") + (version ? version : "no GL version") + ", not GL ES 3";
    } else {
      return true;
    }
    // Both handles end up null, so a second try or close() starts from nothing.
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);  // also unloads the GL library, so the next try loads it afresh
    context = nullptr;
    window = nullptr;
    return false;
  }
  bool sdlStarted = false;
  // Owned by the engine; set by attachRenderer while run() is active and null otherwise.
  Renderer* renderer = nullptr;
  FrameRecord* record = nullptr;
  FingerSlots fingers;
  // The slot the mouse holds while its left button is down, else kNone.
  int mouseFinger = FingerSlots::kNone;
  bool minimised = false;
  // F12 only sets this; present() saves the picture once the frame has been drawn.
  bool screenshotPending = false;
  // Counts the requests acted on, also those whose file could not be saved, so that
  // quitAfterScreenshots still ends the run.
  std::size_t screenshotsTaken = 0;
  double frequency = 1.0;
  Uint64 lastFrame = 0;   // when the previous frame's time was taken
  Uint64 frameStart = 0;  // when this frame's turn began, for pacing
  long framesPumped = 0;  // the script's frame number

  // Gives 0 by 0 without a window, which syncSize() ignores.
  glm::ivec2 drawable() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
  }
  // Window points (origin top-left) to drawable pixels (origin bottom-left).
  glm::vec2 fromWindow(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const glm::ivec2 d = drawable();
    const float sx = static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1));
    // The half point aims at the middle of the point clicked. In a 540x960 window with a 1080x1920
    // drawable both scales are 2, so a click at (0, 0) lands at (1, 1919).
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(d.y) - (static_cast<float>(y) + 0.5f) * sy};
  }
  // SDL gives fingers as fractions of the window from the top left, so y is flipped: (0.25, 0.25)
  // on 1080x1920 becomes (270, 1440).
  glm::vec2 fromNormalised(float x, float y) const {
    const glm::ivec2 d = drawable();
    return {x * static_cast<float>(d.x), (1.f - y) * static_cast<float>(d.y)};
  }
  void syncSize() {
    const glm::ivec2 d = drawable();
    // An empty size keeps the last good one, so that neither Screen nor the renderer is given a
    // zero to work with.
    if (d.x <= 0 || d.y <= 0) return;
    Screen::setSize(d.x, d.y);
    if (renderer) renderer->setTarget({0, d.x, d.y});
  }
  // Motion and lift events of a finger forgotten here find no slot and are ignored until it
  // touches down again.
  void setPaused(Runtime& rt, bool paused) {
    if (paused) {
      // Fingers held across a pause would never see their end.
      fingers.clear();
      mouseFinger = FingerSlots::kNone;
    }
    rt.setPaused(paused);
  }
  void handle(const SDL_Event& e, Runtime& rt);
};

// Called by pump() for the events of a frame and also while it waits out a pause, which is how a
// paused runtime gets resumed or told to quit.
void DesktopHost::Impl::handle(const SDL_Event& e, Runtime& rt) {
  Input& input = rt.input();
  switch (e.type) {
    case SDL_QUIT: rt.quit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: rt.quit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(rt, true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised = true;
          setPaused(rt, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimised = false;
          setPaused(rt, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Focus can arrive while the window is still minimised; the pause then lasts until
          // SDL_WINDOWEVENT_RESTORED.
          if (!minimised) setPaused(rt, false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: syncSize(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // A held key would otherwise send a stream of back keys and leave several screens at once.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.backKey();
      if (e.key.keysym.sym == SDLK_F12) screenshotPending = true;
      if (e.key.keysym.sym == SDLK_d && (e.key.keysym.mod & KMOD_CTRL) && (e.key.keysym.mod & KMOD_SHIFT))
        input.developerKey();
      break;
    // SDL reports a touch also as a mouse event (and, with its hint, a click also as a finger);
    // each is taken from its own source only, so one press is one touch.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // A slot the mouse already holds is used again. If the table is full the id stays kNone and
      // the click is ignored.
      if (mouseFinger == FingerSlots::kNone) mouseFinger = fingers.press(kMouseFinger);
      if (mouseFinger != FingerSlots::kNone) input.touchDown(mouseFinger, fromWindow(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Moving without the button held is no touch, so hovering is not passed on.
      if (e.motion.which == SDL_TOUCH_MOUSEID || mouseFinger == FingerSlots::kNone) break;
      input.touchMove(mouseFinger, fromWindow(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // The press may have been forgotten by a pause or refused by a full table; its release then
      // has nothing to end.
      if (mouseFinger == FingerSlots::kNone) break;
      input.touchUp(mouseFinger, fromWindow(e.button.x, e.button.y));
      // Freed after touchUp, which still needs the id.
      fingers.release(mouseFinger);
      mouseFinger = FingerSlots::kNone;
      break;
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int id = fingers.press(e.tfinger.fingerId);
      if (id != FingerSlots::kNone) input.touchDown(id, fromNormalised(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int id = fingers.find(e.tfinger.fingerId);
      if (id != FingerSlots::kNone) input.touchMove(id, fromNormalised(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const int id = fingers.find(e.tfinger.fingerId);
      // Not in the table: the finger came down when all slots were taken, or a pause cleared them.
      if (id == FingerSlots::kNone) break;
      input.touchUp(id, fromNormalised(e.tfinger.x, e.tfinger.y));
      fingers.release(id);
      break;
    }
    default: break;
  }
}

DesktopHost::DesktopHost() : impl_(std::make_unique<Impl>()) {}

// Impl holds raw SDL handles and has no destructor of its own, so they are released here.
DesktopHost::~DesktopHost() { close(); }

// Closes an earlier window first, so it can be called again. On failure the reason goes to the log
// and to `whyNot` if given, and whatever had been opened is closed.
bool DesktopHost::open(const WindowOptions& options, std::string* whyNot) {
  close();
  Impl& d = *impl_;
  d.options = options;
  auto fail = [&](const std::string& reason) {
    if (whyNot) *whyNot = reason;
    log::error("Desktop host: " + reason);
    close();
    return false;
  };
  // Clicks are not to be repeated as fingers; touches do come again as mouse events, marked
  // SDL_TOUCH_MOUSEID, which handle() skips. The last hint makes Android's back button arrive as
  // the key SDLK_AC_BACK.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
  // Set only after SDL_Init has worked, so close() calls SDL_Quit for a later failure but not for
  // a failed start.
  d.sdlStarted = true;

  // These go between SDL_Init and the window, because SDL picks the window's pixel format from
  // them when it creates it.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int w = std::max(options.width, 1), h = std::max(options.height, 1);
  SDL_Rect usable;
  if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Keep the portrait shape but leave room for the title bar and panels.
    const float fit =
        std::min({1.f, usable.w * 0.95f / static_cast<float>(w), usable.h * 0.9f / static_cast<float>(h)});
    // One factor for both sides keeps the shape. For 540x960 on a usable 1366x768 the height
    // decides: 768 * 0.9 / 960 = 0.72, which gives 388x691. The 1 in the minimum means a window is
    // never enlarged.
    w = std::max(1, static_cast<int>(static_cast<float>(w) * fit));
    h = std::max(1, static_cast<int>(static_cast<float>(h) * fit));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  // On X11 a software rasteriser hands a GLX frame to the server through shared memory, but
  // copies an EGL frame over the socket: several ms a frame at 720x1280. So GLX first (elsewhere
  // the hint means nothing), EGL where GLX gives no GL ES 3 context the linked library serves.
  std::string why;
  // A failed try cleans up after itself, so the second starts afresh. It overwrites `why`, so the
  // first reason is logged before it.
  if (!d.openGl(options.title, w, h, flags, false, why)) {
    log::info("Desktop host: " + why + "; trying EGL");
    if (!d.openGl(options.title, w, h, flags, true, why)) return fail(why);
  }
  // Uncapped means measured as fast as it goes: vsync would cap it at the display's rate.
  const bool vsync = options.vsync && options.fps != 0;
  // Not fatal, since present() also limits the frame rate by waiting.
  if (vsync && SDL_GL_SetSwapInterval(1) != 0) log::warning("Desktop host: no vsync, the frame cap paces frames");
  if (!vsync) SDL_GL_SetSwapInterval(0);
  // Tells Screen the size before there is a renderer; attachRenderer() does it again to set the
  // renderer's target.
  d.syncSize();
  return true;
}

// Null detaches. The size is applied at once because the window may have changed since the
// renderer was made.
void DesktopHost::attachRenderer(Renderer* renderer) {
  impl_->renderer = renderer;
  impl_->syncSize();
}

RenderTarget DesktopHost::renderTarget() const {
  const glm::ivec2 s = impl_->drawable();
  return {0, s.x, s.y};
}

glm::ivec2 DesktopHost::drawableSize() const { return impl_->drawable(); }

// Needs the renderer that run() attaches, so it fails before and after a run.
bool DesktopHost::screenshot(const std::string& path) {
  if (!impl_->renderer) {
    log::error("Desktop host: no renderer to take a screenshot from");
    return false;
  }
  const bool ok = impl_->renderer->savePng(path);
  if (ok) log::info("Screenshot saved to " + path);
  return ok;
}

int DesktopHost::run(App& app, LoopOptions options, FrameRecord* record) {
  Impl& d = *impl_;
  if (!d.window) {
    log::error("Desktop host: the window is not open");
    return 1;
  }
  // The size must be in the options before they are moved into the FrameLoop below.
  const glm::ivec2 size = d.drawable();
  options.engine.screenWidth = size.x;
  options.engine.screenHeight = size.y;
  // Without a frame limit, room is made for 65536 frames.
  if (record) record->reserve(options.frameLimit > 0 ? options.frameLimit : 1L << 16, true);
  d.record = record;
  FrameLoop loop(app, std::move(options));
  std::string why;
  std::unique_ptr<Renderer> renderer = Renderer::create(renderTarget(), {}, &why);
  if (!renderer) {
    log::error("Desktop host: cannot draw: " + why);
    return 1;
  }
  // The plain pointer is taken first, because the next line gives the renderer to the engine.
  attachRenderer(renderer.get());
  loop.engine()->attachRenderer(std::move(renderer));
  loop.engine()->runtime().time().setVirtualClock(false);  // frame times are measured below
  d.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Starts the clock here, so that making the loop and the renderer does not count towards the
  // first frame's time.
  d.lastFrame = SDL_GetPerformanceCounter();
  d.screenshotsTaken = 0;
  const int code = loop.run(*this);  // the renderer ends with the engine, while the context lives
  // The engine's renderer is not to be used after the run, so the borrowed pointer is dropped
  // before `loop` goes out of scope.
  attachRenderer(nullptr);
  d.record = nullptr;
  return code;
}

// Real events go in before the scripted ones of the same frame. The script's count starts at 0, so
// the first call applies frame 0.
void DesktopHost::pump(Runtime& runtime) {
  Impl& d = *impl_;
  d.frameStart = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (SDL_PollEvent(&event)) d.handle(event, runtime);
  if (d.options.script) d.options.script->apply(d.framesPumped, runtime.input());
  ++d.framesPumped;
  // The wait below wakes for an event, or after 100 ms at the latest, to look at the pause and
  // quit flags again.
  if (!runtime.paused()) return;
  // Nothing runs while paused; wait for the window to come back without spinning.
  while (runtime.paused() && !runtime.quitRequested())
    if (SDL_WaitEventTimeout(&event, 100)) d.handle(event, runtime);
  // Both clocks restart, so the pause is counted neither in the next frame time nor against the
  // frame's budget.
  d.frameStart = d.lastFrame = SDL_GetPerformanceCounter();
}

// Gives the seconds since the last call and moves the mark, so a second call in the same frame
// would return almost nothing.
float DesktopHost::frameTime(Runtime&) {
  Impl& d = *impl_;
  const Uint64 now = SDL_GetPerformanceCounter();
  const auto dt = static_cast<float>(static_cast<double>(now - d.lastFrame) / d.frequency);
  d.lastFrame = now;
  return dt;
}

// Screenshots come before the swap, while the drawn frame can still be read. The time for the
// record is taken after the swap but before the wait, which it must not include.
void DesktopHost::present(Engine& engine, long frame) {
  Impl& d = *impl_;
  if (d.screenshotPending) {
    d.screenshotPending = false;
    screenshot(timestampedName(d.options.screenshotDirectory));
  }
  // Several requests may name the same frame, and each of them is saved.
  for (const ScreenshotRequest& r : d.options.screenshots)
    if (r.frame == frame) {
      screenshot(r.path);
      ++d.screenshotsTaken;
    }
  Runtime& runtime = engine.runtime();
  if (d.options.quitAfterScreenshots && !d.options.screenshots.empty() &&
      d.screenshotsTaken >= d.options.screenshots.size())
    runtime.quit();

  SDL_GL_SwapWindow(d.window);
  if (d.record) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - d.frameStart) / d.frequency;
    // Stored in microseconds: 0.004 s becomes 4000.
    d.record->add(static_cast<float>(spent * 1e6), d.renderer ? &d.renderer->stats() : nullptr);
  }

  // The runtime's rate goes before maxFps, and an `fps` of 0 or more before both. With a runtime
  // rate of 30 and maxFps 60 the target is 30; with `fps` 0 there is no wait at all.
  int target = runtime.time().targetFrameRate() > 0 ? runtime.time().targetFrameRate() : d.options.maxFps;
  if (d.options.fps >= 0) target = d.options.fps;
  if (target > 0) {
    const double budget = 1.0 / target;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - d.frameStart) / d.frequency;
    // Cut to whole milliseconds so that rounding does not ask for more than is left: at 60 frames
    // a second with 10.2 ms spent, 6.47 ms remain and the wait is 6 ms.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

// Goes backwards through open(): context, window, then SDL itself. The renderer pointer is only
// forgotten, not deleted. Clearing the handles makes a second call do nothing, which open() and
// the destructor rely on.
void DesktopHost::close() {
  Impl& d = *impl_;
  d.renderer = nullptr;
  if (d.context) SDL_GL_DeleteContext(d.context);
  if (d.window) SDL_DestroyWindow(d.window);
  d.context = nullptr;
  d.window = nullptr;
  if (d.sdlStarted) SDL_Quit();
  d.sdlStarted = false;
}

}  // namespace eng
