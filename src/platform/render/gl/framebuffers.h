#pragma once
// Offscreen colour+depth buffers the renderer draws into: multisampled for MSAA, or single-sample
// to resolve into when the final target cannot take a multisample blit (the window).
#include "platform/render/gl/gl.h"

namespace eng::gl {

class Framebuffer {
 public:
  ~Framebuffer() { release(); }
  // (Re)creates the buffers when size or samples changed; false if incomplete.
  bool ensure(int width, int height, int samples, bool withDepth);
  void release();
  GLuint id() const { return fbo_; }
  bool valid() const { return fbo_ != 0; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = -1;
  bool depthWanted_ = false;
};

}  // namespace eng::gl
