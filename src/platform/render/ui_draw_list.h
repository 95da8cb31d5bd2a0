#pragma once
// The hand-over between the user-interface toolkit and the renderer: screen-space triangles in
// canvas draw order, grouped in batches that share a texture. The UI fills it each frame it
// changes; the renderer draws it over the 3D scene with alpha blending and no depth test.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

// A texture known to the renderer. 0 is the built-in 1x1 white texture, so untextured quads
// can share batches with sprites of the same atlas.
using TextureId = uint32_t;
constexpr TextureId kWhiteTexture = 0;

struct UiVertex {
  glm::vec2 position;  // pixels, origin bottom-left of the window
  glm::vec2 uv;        // texture coordinates, v = 0 at the top row of the image
  glm::vec4 color;     // straight (not premultiplied) RGBA, 0..1
};

struct UiBatch {
  TextureId texture = kWhiteTexture;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool alphaOnlyTexture = false;  // font atlases: the texture's red channel is coverage
};

class UiDrawList {
 public:
  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  // Appends the triangles of `count` vertices starting at vertex `base` (already pushed).
  void addTriangle(uint32_t a, uint32_t b, uint32_t c, TextureId texture, bool alphaOnly = false) {
    if (batches.empty() || batches.back().texture != texture || batches.back().alphaOnlyTexture != alphaOnly)
      batches.push_back(UiBatch{texture, static_cast<uint32_t>(indices.size()), 0, alphaOnly});
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    batches.back().indexCount += 3;
  }
  uint32_t addVertex(const UiVertex& v) {
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void addQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl, TextureId texture,
               bool alphaOnly = false) {
    const uint32_t a = addVertex(bl), b = addVertex(br), c = addVertex(tr), d = addVertex(tl);
    addTriangle(a, b, c, texture, alphaOnly);
    addTriangle(a, c, d, texture, alphaOnly);
  }

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
};

// Where textures are made. The renderer implements it over GL; the headless build keeps only
// sizes, so UI layout and tests run without a GPU.
class TextureStore {
 public:
  virtual ~TextureStore() = default;
  // RGBA8 pixels, rows top to bottom. Returns a new id (never kWhiteTexture).
  virtual TextureId createRgba(int width, int height, const uint8_t* pixels) = 0;
  // One channel (coverage) per pixel, for font atlases.
  virtual TextureId createAlpha(int width, int height, const uint8_t* pixels) = 0;
  virtual void updateAlpha(TextureId id, int width, int height, const uint8_t* pixels) = 0;
  // Replaces a `width` x `height` rectangle at (x, y) of an alpha texture (texels packed).
  virtual void updateAlphaRegion(TextureId id, int x, int y, int width, int height, const uint8_t* texels) = 0;
  virtual void destroy(TextureId id) = 0;
  virtual glm::ivec2 size(TextureId id) const = 0;
  // False for a store that only records sizes: it is handed no pixels, so none are waited for.
  virtual bool needsPixels() const { return true; }
};

}  // namespace eng
