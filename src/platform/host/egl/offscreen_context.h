#pragma once
// A GL ES 3 context without a display, through EGL (Mesa's surfaceless platform needs no X or
// Wayland), drawing into a framebuffer object of a chosen size. Used by tests, benchmarks and
// headless screenshots.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class OffscreenContext {
 public:
  // Null (with the reason in whyNot) where no context can be made.
  static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* whyNot = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool makeCurrent();
  // Replaces the colour and depth buffers; false if the new framebuffer is incomplete.
  bool resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The framebuffer object to draw into (a RenderTarget's framebuffer).
  uint32_t framebuffer() const { return fbo_; }
  // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& rendererName() const { return rendererName_; }

 private:
  OffscreenContext() = default;
  bool createBuffers(int width, int height);
  void destroyBuffers();

  void* display_ = nullptr;
  void* context_ = nullptr;
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::string rendererName_;
};

}  // namespace eng
