#pragma once
// Draws the scene over GL ES 3.0 (WebGL 2 later): every enabled Camera in depth order, then the
// user-interface overlay. Renderers that share mesh and material become one instanced draw;
// transparent materials are blended back to front; MSAA draws into a multisampled buffer that
// is resolved into the single-sample target. Also the GL texture store of the UI.
// Create it only while a GL ES 3 context is current; headless runs go without it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/runtime.h"

namespace eng {

// Where frames go: a framebuffer object, or 0 for the window's back buffer.
struct RenderTarget {
  uint32_t framebuffer = 0;
  int width = 0;
  int height = 0;
};

struct RendererOptions {
  // 0 or 1: no multisampling; clamped to what the driver offers. -1 (auto): 4 on a GPU, none on
  // a software rasteriser, where multisampling costs about four times the frame.
  int msaaSamples = -1;
};

// Counters of the last frame.
struct FrameStats {
  int drawCalls = 0;      // every draw call, UI included
  int64_t triangles = 0;  // triangles those calls drew (each instance's own), UI included
  int instances = 0;      // instances drawn by the 3D draw calls (renderers and particles)
  int meshRenderers = 0;  // renderer sub-meshes drawn
  int particles = 0;
  int cameras = 0;
  int colourClears = 0;  // a backdrop that paints every pixel needs none under it
  int culled = 0;        // renderers outside their camera's view
  int occluded = 0;      // renderers hidden behind an occluder cylinder
  int uiBatches = 0;     // draw calls of the overlay
  // Window pixels the overlay's triangles cover, by what each fragment reads (overlaps counted
  // each time): a plain colour, a picture's texels, a glyph's coverage. A software rasteriser
  // pays about three times a plain fragment for a textured one.
  int64_t uiPlainPixels = 0;
  int64_t uiPicturePixels = 0;
  int64_t uiGlyphPixels = 0;
  // State combinations drawn with for the first time in this renderer: a driver may build a
  // program variant for each inside the draw. The warm-up of the first frames makes them 0 after.
  int newStates = 0;
};

class Renderer final : public System, public TextureStore {
 public:
  Renderer(RenderTarget target, RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer drawing the frames, if any (the newest made), for counters in developer tools.
  static const Renderer* currentOrNull();

  // Null with the reason when the GL context cannot run the renderer's shaders.
  static std::unique_ptr<Renderer> create(RenderTarget target, RendererOptions options = {},
                                          std::string* whyNot = nullptr);
  bool ok() const;
  const std::string& error() const;
  // The GL implementation, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string description() const;

  // Also sets Screen to the target's size.
  void setTarget(RenderTarget target);
  const RenderTarget& target() const;
  void setMsaaSamples(int samples);  // -1: auto, as in RendererOptions
  int msaaSamples() const;

  // Draws one frame (the runtime calls this after the frame's destroys).
  void render() override;
  // Drawn after all cameras, alpha blended, without depth; null for none. Read at each render.
  void setOverlay(const UiDrawList* overlay);
  const FrameStats& stats() const;
  // Waits until the GPU has finished the frames drawn so far (for timing).
  void finish();

  // The last frame, rows top to bottom.
  bool readPixels(Image& out);
  Image readPixels();
  bool savePng(const std::string& path);

  TextureId createRgba(int width, int height, const uint8_t* pixels) override;
  TextureId createAlpha(int width, int height, const uint8_t* pixels) override;
  void updateAlpha(TextureId id, int width, int height, const uint8_t* pixels) override;
  void updateAlphaRegion(TextureId id, int x, int y, int width, int height, const uint8_t* texels) override;
  void destroy(TextureId id) override;
  glm::ivec2 size(TextureId id) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
