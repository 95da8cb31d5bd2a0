// The web build has no EGL: a page draws to its canvas, and a run under node has no GL at all.
#include "platform/host/egl/offscreen_context.h"

namespace eng {

std::unique_ptr<OffscreenContext> OffscreenContext::create(int, int, std::string* whyNot) {
  if (whyNot) *whyNot = "the web build has no offscreen GL context";
  return nullptr;
}

OffscreenContext::~OffscreenContext() { destroyBuffers(); }
bool OffscreenContext::makeCurrent() { return false; }
bool OffscreenContext::resize(int, int) { return false; }
bool OffscreenContext::createBuffers(int, int) { return false; }
void OffscreenContext::destroyBuffers() {
  display_ = context_ = nullptr;
  fbo_ = color_ = depth_ = 0;
}

}  // namespace eng
