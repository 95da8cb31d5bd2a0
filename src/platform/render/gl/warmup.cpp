#include "platform/render/gl/warmup.h"

#include <algorithm>

#include "platform/render/gl/gpu_meshes.h"

namespace eng::gl {

bool DrawStates::add(const DrawState& state) {
  if (contains(state) || count_ == kRoom) return false;
  states_[static_cast<std::size_t>(count_++)] = state;
  return true;
}

bool DrawStates::contains(const DrawState& state) const {
  return std::find(states_.begin(), states_.begin() + count_, state) != states_.begin() + count_;
}

namespace {

void setState(const DrawState& s) {
  s.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  glUseProgram(s.program);
}

// One triangle whose corners all sit on one point: it covers no pixel whatever the uniforms.
void drawNothing(GLenum indexType, bool instanced) {
  if (instanced)
    glDrawElementsInstanced(GL_TRIANGLES, 3, indexType, nullptr, 1);
  else
    glDrawElements(GL_TRIANGLES, 3, indexType, nullptr);
}

}  // namespace

void warmUp(const DrawState& state, const WarmupInputs& in) {
  setState(state);
  glActiveTexture(GL_TEXTURE0);
  switch (state.vertices) {
    case VertexKind::Mesh:
      glBindVertexArray(in.meshVao);
      // All-zero instances: a zero model-view-projection puts every corner on one point.
      pointInstanceAttributes(InstanceLayout::ModelAndColor, in.instances, 0);
      drawNothing(in.meshIndexType, true);
      break;
    case VertexKind::Billboard:
      glBindVertexArray(in.billboardVao);
      pointInstanceAttributes(InstanceLayout::Billboard, in.instances, 0);  // size 0
      drawNothing(in.billboardIndexType, true);
      break;
    case VertexKind::Ui: {
      glBindVertexArray(in.uiVao);
      // The font's unit, for the program that reads glyphs beside pictures.
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, in.alpha);
      glActiveTexture(GL_TEXTURE0);
      // One vertex at the origin, drawn as all three corners.
      static constexpr uint8_t kZeros[kLargestUiVertex] = {};
      const uint32_t indices[3] = {0, 0, 0};
      glBindBuffer(GL_ARRAY_BUFFER, in.uiVbo);
      glBufferData(GL_ARRAY_BUFFER, std::min<GLsizei>(in.uiVertexBytes, kLargestUiVertex), kZeros, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
      if (state.texture == TextureKind::None) {
        drawNothing(GL_UNSIGNED_INT, false);
        break;
      }
      if (state.texture == TextureKind::Alpha) {
        glBindTexture(GL_TEXTURE_2D, in.alpha);
        drawNothing(GL_UNSIGNED_INT, false);
        break;
      }
      for (GLuint texture : in.rgba) {
        if (!texture) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        drawNothing(GL_UNSIGNED_INT, false);
      }
      break;
    }
  }
}

}  // namespace eng::gl
