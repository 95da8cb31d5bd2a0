/*
 * Runs an app in a browser canvas. start() makes the WebGL 2 context, mounts the storage,
 * registers the callbacks and returns; from then on the browser drives everything through
 * callbacks that share one Impl. Touch, mouse and key callbacks feed the runtime directly, while
 * resizes and back gestures leave a mark for the next tick. tick() waits for the saved files,
 * builds the FrameLoop once, then runs at most one frame per call until the app ends.
 */
#include "platform/host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/host/common/engine.h"
#include "platform/host/web/first_finger.h"
#include "platform/host/web/msaa_choice.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/runtime.h"
#include "platform/storage/persist.h"

namespace {

// The browser's back gesture pops a history entry of our own, put back after each pop; the
// page counts the pops for the next frame.
EM_JS(void, zandorCatchBackGesture, (), {
  Module.zandorBackGestures = 0;
  history.pushState({zandor : 1}, "");
  window.addEventListener(
      'popstate', function() {
        Module.zandorBackGestures++;
        history.pushState({zandor : 1}, "");
      });
});
// Reads and clears the count together, so that a gesture is delivered once.
EM_JS(int, zandorTakeBackGestures, (), {
  var n = Module.zandorBackGestures | 0;
  Module.zandorBackGestures = 0;
  return n;
});
// Without a handler on the page the message is dropped.
EM_JS(void, zandorPageMessage, (const char* text), {
  if (Module.zandorShowError) Module.zandorShowError(UTF8ToString(text));
});
// The page's status of the game; the moment the home screen first shows is kept for the budgets.
EM_JS(void, zandorPublishStatus, (const char* json), {
  var status = JSON.parse(UTF8ToString(json));
  Module.zandorStatus = status;
  if (status.home && window.zandorTimes && !window.zandorTimes.home) window.zandorTimes.home = performance.now();
});
// A whole number from the page's address (?msaa=0), or `fallback`.
EM_JS(int, zandorQueryInt, (const char* name, int fallback), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  var n = parseInt(value, 10);
  return isNaN(n) ? fallback : n;
});
EM_JS(void, zandorFirstFrameDrawn, (), {
  if (Module.zandorFirstFrame) Module.zandorFirstFrame();
});

}  // namespace

namespace eng {

// The callbacks get this as their user pointer. `loop` stays null until the saved files are ready,
// and `renderer` is borrowed from the engine.
struct WebHost::Impl {
  App& app;
  LoopOptions loopOptions;
  WebOptions options;
  std::unique_ptr<FrameLoop> loop;
  Renderer* renderer = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  web::FirstFinger finger;
  // Mouse and finger both act as engine finger 0, so while one is held a press of the other is
  // refused.
  bool mouseDown = false;
  web::MsaaChoice msaa;
  bool sizeDirty = true;
  int width = 0, height = 0;
  float pixelRatio = 1.f;
  // Time of the previous frame; negative when there is none to measure from, as at the start and
  // after a pause.
  double lastMs = -1.0;
  bool hidden = false;
  bool shownFirstFrame = false;
  bool ended = false;

  // `msaa` reads the member `options`, not `o`, which has been moved from by then; this relies on
  // `options` being declared before it.
  Impl(App& a, LoopOptions l, WebOptions o)
      : app(a), loopOptions(std::move(l)), options(std::move(o)), msaa(options.msaaSamples) {}

  // Null before the first tick that starts the loop. Callbacks can come earlier, so they test for
  // it.
  Runtime* runtime() { return loop && loop->engine() ? &loop->engine()->runtime() : nullptr; }

  // CSS pixels of the canvas (origin top-left) to drawable pixels (origin bottom-left).
  glm::vec2 toScreen(double x, double y) const {
    // The half aims at the middle of the CSS pixel. With a ratio of 2 and a height of 1280, (10,
    // 20) becomes (21, 1239).
    return {static_cast<float>((x + 0.5) * pixelRatio),
            static_cast<float>(height) - static_cast<float>((y + 0.5) * pixelRatio)};
  }

  // Asks the page for its size only after a resize or rotation has set the flag.
  void syncSize() {
    if (!sizeDirty) return;
    sizeDirty = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &cssW, &cssH);
    // The cap limits the pixels to draw: a 360x640 canvas on a screen of ratio 3 gives 720x1280 if
    // maxPixelRatio is 2.
    pixelRatio = std::clamp(static_cast<float>(emscripten_get_device_pixel_ratio()), 1.f, options.maxPixelRatio);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio)));
    // Setting a canvas's size clears it, even to the same size, so an unchanged one is left alone.
    if (w == width && h == height) return;
    width = w;
    height = h;
    emscripten_set_canvas_element_size(options.canvas.c_str(), w, h);
    Screen::setSize(w, h);
    if (renderer) renderer->setTarget({0, w, h});
  }

  // May run before there is a runtime; `hidden` then keeps the state for startLoop().
  void setHidden(bool hide) {
    hidden = hide;
    if (hide) {
      finger.clear();
      mouseDown = false;
      storage::flushPersistent();  // a hidden tab may be closed without another word
    }
    // The time spent hidden must not count as a frame.
    lastMs = -1.0;
    if (Runtime* rt = runtime()) rt->setPaused(hide);
  }

  bool startLoop();
  bool tick(double nowMs);
};

namespace {

constexpr EM_BOOL kHandled = EM_TRUE;  // also keeps the browser from scrolling, zooming, emulating a mouse

// The event lists the other fingers on the screen too, so those that did not change are skipped.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto& d = *static_cast<WebHost::Impl*>(user);
  Runtime* rt = d.runtime();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 at = d.toScreen(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        // The finger is noted before `rt` is tested, so its state stays right even while there is
        // no runtime to tell.
        if (!d.mouseDown && d.finger.down(t.identifier) && rt) rt->input().touchDown(web::FirstFinger::kEngineId, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (d.finger.follows(t.identifier) && rt) rt->input().touchMove(web::FirstFinger::kEngineId, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (d.finger.up(t.identifier) && rt) rt->input().touchUp(web::FirstFinger::kEngineId, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        // A cancelled touch is not a lift, so it must not reach the game as touchUp.
        if (d.finger.up(t.identifier) && rt) rt->input().touchCancel(web::FirstFinger::kEngineId);
        break;
      default: break;
    }
  }
  return kHandled;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto& d = *static_cast<WebHost::Impl*>(user);
  Runtime* rt = d.runtime();
  // Only the left button counts. Moves are let through because their button field says nothing
  // about what is held.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  // The window hears the button going up also outside the canvas; positions are the canvas's.
  const glm::vec2 at = d.toScreen(e->canvasX, e->canvasY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (d.finger.held() || d.mouseDown) break;
      d.mouseDown = true;
      if (rt) rt->input().touchDown(web::FirstFinger::kEngineId, at);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (d.mouseDown && rt) rt->input().touchMove(web::FirstFinger::kEngineId, at);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // The window also reports releases of presses that began outside the canvas or were refused;
      // those end nothing here.
      if (!d.mouseDown) break;
      d.mouseDown = false;
      if (rt) rt->input().touchUp(web::FirstFinger::kEngineId, at);
      break;
    default: break;
  }
  return kHandled;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  auto& d = *static_cast<WebHost::Impl*>(user);
  const bool back = std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0;
  if (!back) return EM_FALSE;
  // Repeats of a held key are still kept from the browser but send no further back keys.
  if (!e->repeat)
    if (Runtime* rt = d.runtime()) rt->input().backKey();
  return kHandled;  // Backspace must not leave the page
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebHost::Impl*>(user)->setHidden(e->hidden);
  return EM_FALSE;
}

// Only marks the size; the next tick reads it, so a burst of resizes costs one update a frame.
EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebHost::Impl*>(user)->sizeDirty = true;
  return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
  static_cast<WebHost::Impl*>(user)->sizeDirty = true;
  return EM_FALSE;
}

EM_BOOL onAnimationFrame(double nowMs, void* user) { return static_cast<WebHost::Impl*>(user)->tick(nowMs); }

void showPageMessage(const char* text) { zandorPageMessage(text); }

}  // namespace

// Runs at most once, since it moves loopOptions away; after a failure tick() sets `ended` and does
// not come back. The canvas size is settled first because the engine and the renderer are both
// made with it.
bool WebHost::Impl::startLoop() {
  syncSize();
  loopOptions.engine.screenWidth = width;
  loopOptions.engine.screenHeight = height;
  loop = std::make_unique<FrameLoop>(app, std::move(loopOptions));
  std::string why;
  RendererOptions ro;
  ro.msaaSamples = msaa.samples();
  std::unique_ptr<Renderer> made = Renderer::create({0, width, height}, ro, &why);
  if (!made) {
    log::error("Web host: cannot draw: " + why);
    showPageMessage("This browser cannot draw the game.");
    return false;
  }
  // Taken before the engine becomes the owner on the next line.
  renderer = made.get();
  loop->engine()->attachRenderer(std::move(made));
  loop->engine()->runtime().time().setVirtualClock(false);
  if (!loop->init()) {
    showPageMessage("The game could not start.");
    return false;
  }
  // The page may have been hidden before there was a runtime to pause.
  if (hidden) loop->engine()->runtime().setPaused(true);
  return true;
}

// The result goes back to the browser's frame loop: true asks for another call, false ends the
// calls for good.
bool WebHost::Impl::tick(double nowMs) {
  if (ended) return EM_FALSE;
  if (!loop) {
    if (!storage::persistentReady()) return EM_TRUE;  // the saved files are still coming in
    if (!startLoop()) {
      ended = true;
      return EM_FALSE;
    }
  }
  syncSize();
  Runtime& rt = loop->engine()->runtime();
  // Emptied before the pause check, so gestures do not pile up while paused.
  for (int n = zandorTakeBackGestures(); n > 0; --n) rt.input().backKey();
  // No frame runs, but the calls go on so that the game can resume.
  if (rt.paused()) {
    lastMs = -1.0;
    return EM_TRUE;
  }
  // A long gap (a debugger, a background throttle) counts as one slow frame, not a jump.
  const double dt = lastMs < 0.0 ? 1.0 / 60.0 : std::clamp((nowMs - lastMs) / 1000.0, 0.0, 0.1);
  // Stored after dt was taken from the old value. A gap of 5 s has been cut to 0.1 s, and a first
  // frame counts as 1/60 s.
  lastMs = nowMs;
  const bool more = loop->frame(static_cast<float>(dt));
  if (!shownFirstFrame) {
    shownFirstFrame = true;
    zandorFirstFrameDrawn();
  }
  // True at most once in a run, so the renderer changes its sample count only then.
  if (msaa.frame(dt) && renderer) renderer->setMsaaSamples(msaa.samples());
  if (more) return EM_TRUE;
  ended = true;
  // The storage is flushed after the shutdown, so that anything written during it is kept as well.
  loop->shutdown();
  storage::flushPersistent();
  renderer = nullptr;
  // A page cannot close itself; the player chose to leave the game (the exit popup).
  showPageMessage("Thanks for playing! Reload the page to play again.");
  return EM_FALSE;
}

void publishPageStatus(const char* json) { zandorPublishStatus(json); }

WebHost::WebHost(App& app, LoopOptions loop, WebOptions options) {
  // The page's address may fix the multisampling: ?msaa=0 (off), ?msaa=4.
  if (options.msaaSamples < 0) options.msaaSamples = zandorQueryInt("msaa", -1);
  // A choice already made by the caller goes before the address. The options are moved in last
  // because Impl sets up its MsaaChoice from them.
  impl_ = std::make_unique<Impl>(app, std::move(loop), std::move(options));
}

WebHost::~WebHost() = default;

// Returns before the game exists; true means only that the context was made and the callbacks are
// in place. A failure to draw or to start the game shows up later, in tick().
bool WebHost::start() {
  Impl& d = *impl_;
  const char* canvas = d.options.canvas.c_str();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // An opaque canvas keeps the page behind from showing through.
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;  // the renderer multisamples its own buffers
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  d.context = emscripten_webgl_create_context(canvas, &attrs);
  // A valid handle is positive; failures come back as zero or less.
  if (d.context <= 0) {
    log::error("Web host: no WebGL 2 context");
    showPageMessage("This browser has no WebGL 2, which the game needs.");
    return false;
  }
  emscripten_webgl_make_context_current(d.context);

  // Loading the saved files goes on after this call; tick() holds the game back until
  // persistentReady().
  storage::mountPersistent(d.options.dataDirectory);
  // A directory the caller has set is kept.
  if (!d.loopOptions.engine.services.dataDirectory)
    d.loopOptions.engine.services.dataDirectory = d.options.dataDirectory;

  // The browser's callbacks keep this plain pointer, so the host must live as long as they can
  // fire.
  void* user = &d;
  emscripten_set_touchstart_callback(canvas, user, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(canvas, user, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(canvas, user, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(canvas, user, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(canvas, user, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(user, EM_FALSE, onVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onResize);
  emscripten_set_orientationchange_callback(user, EM_FALSE, onOrientation);
  zandorCatchBackGesture();
  // The visibility callback reports changes only, so a page opened in a background tab has to be
  // asked once.
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) d.hidden = visibility.hidden;
  emscripten_request_animation_frame_loop(onAnimationFrame, user);
  return true;
}

}  // namespace eng
