#pragma once
// The first draw with a new combination of GL state makes some drivers build a program variant
// for it on the spot: a software rasteriser (llvmpipe) takes milliseconds each, on the main
// thread, inside that draw. The renderer lists the combinations its frames can draw with and
// draws each once, one a frame from the first, with geometry that covers no pixel, so the
// variants are built behind the loading screen instead of in the first frames of play.
#include <array>
#include <cstdint>

#include "platform/render/gl/gl.h"

namespace eng::gl {

enum class VertexKind : uint8_t { Mesh, Billboard, Ui };
enum class TextureKind : uint8_t { None, Rgba, Alpha };

// What picks a draw's program variant in the driver: the program, the vertex layout, the
// texture's format and the blend and depth state. Cull and the values of uniforms do not.
struct DrawState {
  GLuint program = 0;
  VertexKind vertices = VertexKind::Mesh;
  TextureKind texture = TextureKind::None;
  bool blend = false;
  bool depthTest = false;
  bool depthWrite = false;
  bool operator==(const DrawState&) const = default;
};

// A set of states that never allocates; states past its room count as known.
class DrawStates {
 public:
  static constexpr int kRoom = 64;
  // True when `state` was not in the set yet.
  bool add(const DrawState& state);
  bool contains(const DrawState& state) const;
  int size() const { return count_; }
  const DrawState& operator[](int i) const { return states_[static_cast<std::size_t>(i)]; }

 private:
  std::array<DrawState, kRoom> states_{};
  int count_ = 0;
};

constexpr GLsizei kLargestUiVertex = 64;

// What a warm-up draw binds for each vertex layout and texture format.
struct WarmupInputs {
  GLuint meshVao = 0;  // a mesh's arrays with the instanced model-and-colour layout
  GLenum meshIndexType = GL_UNSIGNED_SHORT;
  GLuint billboardVao = 0;  // the billboard quad's arrays
  GLenum billboardIndexType = GL_UNSIGNED_SHORT;
  GLuint uiVao = 0, uiVbo = 0;
  GLsizei uiVertexBytes = 0;  // one overlay vertex, at most kLargestUiVertex
  GLuint instances = 0;       // a buffer the instance attributes may read one zero instance from
  // Textures of each format the frames bind; a format may come in two kinds of texture (an
  // atlas page and a texture of its own), which the driver may sample differently.
  std::array<GLuint, 2> rgba{};
  GLuint alpha = 0;
};

// Draws nothing visible with `state`; leaves the GL state it set behind.
void warmUp(const DrawState& state, const WarmupInputs& in);

}  // namespace eng::gl
