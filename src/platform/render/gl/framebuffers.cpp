/*
 * Rebuilds the framebuffer and its renderbuffers only when a requested property differs from the
 * stored ones. Every rebuild starts from release(), which also cleans up after an incomplete
 * result, so the object holds either a complete set or nothing.
 */
#include "platform/render/gl/framebuffers.h"

namespace eng::gl {

bool Framebuffer::ensure(int width, int height, int samples, bool withDepth) {
  // This path binds nothing, whereas a successful rebuild leaves the new framebuffer bound.
  if (fbo_ && width == width_ && height == height_ && samples == samples_ && withDepth == depthWanted_) return true;
  release();
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  depthWanted_ = withDepth;
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Dropping the names zeroes fbo_, so valid() turns false and the next call tries again.
  if (!complete) release();
  return complete;
}

void Framebuffer::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  samples_ = -1;
}

}  // namespace eng::gl
