/*
 * Builds a GL ES 3 context bound to no surface and gives it a framebuffer object backed by
 * renderbuffers. create() goes from display to config, context and buffers, each step needing the
 * one before, and returns a complete object or null. GL works on the thread's current context, so
 * resize() and the destructor make this one current before they touch its buffers.
 */
#include "platform/host/egl/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// The display stays initialised for the life of the process: terminating it unloads the driver,
// which leaks a little of its state on every reload, and displays are shared per process anyway.

bool hasExtension(const char* list, const char* name) {
  // eglQueryString gives null when it cannot answer, which counts as having no extensions.
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  // One extension name can be the start of another, so a hit counts only between spaces or the
  // ends of the list: a search for EGL_KHR_image must not accept EGL_KHR_image_base.
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Call it straight after the call that failed: eglGetError tells only of the thread's latest EGL
// call.
std::string eglErrorText(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  return buf;
}

EGLDisplay openDisplay(std::string& why) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = EGL_NO_DISPLAY;
  // The pointer alone proves little, since eglGetProcAddress may return one for a function the
  // driver does not support; the extension list decides.
  if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) {
    why = "no EGL display (neither the surfaceless platform nor a default display)";
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  // EGL allows initialising a display again, so a second create() in the same process passes
  // through here without harm.
  if (!eglInitialize(display, &major, &minor)) {
    why = eglErrorText("eglInitialize");
    return EGL_NO_DISPLAY;
  }
  return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* whyNot) {
  std::string why;
  auto fail = [&](std::string reason) -> std::unique_ptr<OffscreenContext> {
    if (whyNot) *whyNot = std::move(reason);
    return nullptr;
  };
  if (width <= 0 || height <= 0) return fail("offscreen size must be positive");

  EGLDisplay display = openDisplay(why);
  if (display == EGL_NO_DISPLAY) return fail(why);
  // From here on a failed step drops ctx, and its destructor releases what was made so far.
  std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
  ctx->display_ = display;

  if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    return fail("EGL lacks EGL_KHR_surfaceless_context");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI"));

  // A surface type of 0 asks for no kind of surface. Left out, it would default to window support,
  // which a display without windows may not offer.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  // A failed eglChooseConfig leaves the count at 0 and so also lands here, where a context without
  // a config is the second choice.
  if (configs < 1) {
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
      return fail("no EGL config for a GL ES 3 context");
    config = EGL_NO_CONFIG_KHR;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext (GL ES 3.0)"));
  // Stored before it is made current, so that a failure there still destroys it.
  ctx->context_ = context;
  if (!ctx->makeCurrent()) return fail(eglErrorText("eglMakeCurrent without a surface"));

  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) ctx->rendererName_ = name;
  if (!ctx->createBuffers(width, height)) return fail("offscreen framebuffer is incomplete");
  return ctx;
}

OffscreenContext::~OffscreenContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (context_) {
    // The buffers can be deleted only with their context current. It is then unbound before it is
    // destroyed, because EGL puts off destroying a context that is still current.
    makeCurrent();
    destroyBuffers();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
  }
  // This leaves the thread with no current context, so another OffscreenContext used on it needs
  // makeCurrent() again.
  eglReleaseThread();
}

bool OffscreenContext::makeCurrent() {
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

bool OffscreenContext::createBuffers(int width, int height) {
  GLuint fbo = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  // Recorded before the completeness check, so that destroyBuffers() can free them when it fails.
  fbo_ = fbo;
  color_ = color;
  depth_ = depth;
  width_ = width;
  height_ = height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    destroyBuffers();
    return false;
  }
  // The viewport does not follow the framebuffer's size, so it is set anew with each new set of
  // buffers.
  glViewport(0, 0, width, height);
  return true;
}

void OffscreenContext::destroyBuffers() {
  GLuint fbo = fbo_, color = color_, depth = depth_;
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second call harmless, as when the destructor runs after a failed
  // createBuffers().
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool OffscreenContext::resize(int width, int height) {
  if (width <= 0 || height <= 0 || !makeCurrent()) return false;
  // The old buffers go first: if the new ones fail, size and framebuffer() are 0. After a success,
  // read framebuffer() again, as the name may differ.
  destroyBuffers();
  return createBuffers(width, height);
}

}  // namespace eng
