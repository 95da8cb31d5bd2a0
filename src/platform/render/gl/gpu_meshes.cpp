/*
 * Keeps one GPU copy per mesh id and refreshes it when the mesh's version differs. A lookup
 * creates the vertex array once, then packs vertices and indices into the shared scratch vectors
 * and sends them to the buffers. Per-vertex attributes are fixed at creation, while instance
 * attributes are only enabled there, so pointInstanceAttributes must supply their buffer before a
 * draw. The billboard quad takes the same path with its own instance layout and constant data.
 */
#include "platform/render/gl/gpu_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/gl/shaders.h"
#include "platform/render/mesh.h"

namespace eng::gl {
namespace {

// The offsets in createArrays, the order of the put calls in upload and the struct in
// billboardQuad all depend on this layout.
constexpr GLsizei kVertexStride = 36;  // position 12, normal 12, colour 4 (bytes), uv 8

void put(uint8_t*& out, const void* data, std::size_t size) {
  std::memcpy(out, data, size);
  out += size;
}

// Clamping first keeps out-of-range colours from wrapping in the cast; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// The pointers are recorded in whichever vertex array is bound, together with `buffer`, so the
// mesh's own array must be bound before the call.
void pointInstanceAttributes(InstanceLayout layout, GLuint buffer, std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (layout == InstanceLayout::ModelAndColor) {
    for (GLuint i = 0; i < 4; ++i)
      glVertexAttribPointer(kInstance0 + i, 4, GL_FLOAT, GL_FALSE, kModelInstanceStride,
                            offset(byteOffset + i * 4 * sizeof(float)));
    // Floats 0 to 15 hold the matrix, so the normal columns start at floats 16, 19 and 22 and the
    // colour at 25, which fills the 29-float stride.
    for (GLuint i = 0; i < 3; ++i)
      glVertexAttribPointer(kInstanceNormal0 + i, 3, GL_FLOAT, GL_FALSE, kModelInstanceStride,
                            offset(byteOffset + (16 + i * 3) * sizeof(float)));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, kModelInstanceStride,
                          offset(byteOffset + 25 * sizeof(float)));
  } else {
    glVertexAttribPointer(kInstance0, 4, GL_FLOAT, GL_FALSE, kBillboardInstanceStride, offset(byteOffset));
    glVertexAttribPointer(kInstance0 + 1, 4, GL_FLOAT, GL_FALSE, kBillboardInstanceStride,
                          offset(byteOffset + 4 * sizeof(float)));
    glVertexAttribPointer(kInstance0 + 2, 1, GL_FLOAT, GL_FALSE, kBillboardInstanceStride,
                          offset(byteOffset + 8 * sizeof(float)));
  }
}

void GpuMeshes::createArrays(GpuMesh& gpu, InstanceLayout layout) {
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  // The index buffer binding belongs to the vertex array, so it has to be made while that array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kVertexStride, offset(0));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kVertexStride, offset(12));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, offset(24));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kVertexStride, offset(28));
  // Locations 4 to 11 serve a model instance and 4 to 6 a billboard.
  const GLuint instanceAttributes = layout == InstanceLayout::ModelAndColor ? 8 : 3;
  for (GLuint i = 0; i < instanceAttributes; ++i) {
    glEnableVertexAttribArray(kInstance0 + i);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(kInstance0 + i, 1);
  }
  glBindVertexArray(0);
}

void GpuMeshes::destroy(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = {};
}

const GpuMesh* GpuMeshes::get(const Mesh& mesh) {
  // Returning before the lookup means an empty mesh gets no entry, but a copy uploaded earlier
  // stays until it is released.
  if (mesh.vertexCount() == 0 || mesh.indexCount() == 0) return nullptr;
  auto [it, added] = meshes_.try_emplace(mesh.id());
  GpuMesh& gpu = it->second;
  if (added) createArrays(gpu, InstanceLayout::ModelAndColor);
  if (added || gpu.version != mesh.version()) upload(mesh, gpu);
  // Map elements do not move on a rehash, so the pointer outlives later insertions and ends with
  // release of this mesh or releaseAll.
  return &gpu;
}

void GpuMeshes::upload(const Mesh& mesh, GpuMesh& gpu) {
  const int n = mesh.vertexCount();
  const auto& pos = mesh.positions();
  const auto& nor = mesh.normals();
  const auto& col = mesh.colors();
  const auto& uv = mesh.uvs();
  vertices_.resize(static_cast<std::size_t>(n) * kVertexStride);
  uint8_t* out = vertices_.data();
  const glm::vec3 up(0.f, 1.f, 0.f);
  const glm::vec2 zero(0.f);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    put(out, &pos[k], 12);
    // Optional arrays may be shorter than the positions; the missing tail gets an up normal, white
    // and a zero UV.
    put(out, k < nor.size() ? &nor[k] : &up, 12);
    const Color c = k < col.size() ? col[k] : colors::white;
    const uint8_t bytes[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    put(out, bytes, 4);
    put(out, k < uv.size() ? &uv[k] : &zero, 8);
  }

  // With 65536 vertices the highest index is 65535, the largest a 16-bit index can hold.
  gpu.indexType = n <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const std::size_t isize = gpu.indexSize();
  const int total = mesh.indexCount();
  indices_.resize(static_cast<std::size_t>(total) * isize);
  gpu.subMeshes.clear();
  uint32_t first = 0;
  uint8_t* iout = indices_.data();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& list = mesh.indices(s);
    // Ranges count indices, not bytes: lists of 6 and 12 give {0, 6} and {6, 12}. A draw must
    // multiply `first` by indexSize() to get its byte offset.
    gpu.subMeshes.push_back({first, static_cast<uint32_t>(list.size())});
    first += static_cast<uint32_t>(list.size());
    for (uint32_t index : list) {
      const uint32_t v = index < static_cast<uint32_t>(n) ? index : 0;  // never read past the buffer
      if (isize == 2) {
        const auto s16 = static_cast<uint16_t>(v);
        put(iout, &s16, 2);
      } else {
        put(iout, &v, 4);
      }
    }
  }

  // Without this, binding the index buffer below would replace the one recorded in whatever vertex
  // array was still bound.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  // Storage is kept while the count stays between half and all of the capacity. With 100
  // allocated, 60 vertices are written in place, while 49 or 101 allocate anew.
  if (n > gpu.vertexCapacity || n < gpu.vertexCapacity / 2) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data(), GL_STATIC_DRAW);
    gpu.vertexCapacity = n;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size()), indices_.data(), GL_STATIC_DRAW);
  gpu.indexCapacity = total;
  gpu.version = mesh.version();
}

void GpuMeshes::release(uint64_t meshId) {
  auto it = meshes_.find(meshId);
  if (it == meshes_.end()) return;
  destroy(it->second);
  meshes_.erase(it);
}

void GpuMeshes::releaseAll() {
  for (auto& [id, gpu] : meshes_) destroy(gpu);
  meshes_.clear();
  // Clearing the quad's names lets billboardQuad build it again on the next request.
  destroy(quad_);
}

const GpuMesh& GpuMeshes::billboardQuad() {
  if (quad_.vao) return quad_;
  createArrays(quad_, InstanceLayout::Billboard);
  struct V {
    float p[3], n[3];
    uint8_t c[4];
    float uv[2];
  };
  static_assert(sizeof(V) == kVertexStride);
  const V v[4] = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {255, 255, 255, 255}, {0, 0}},
                  {{0.5f, -0.5f, 0}, {0, 0, -1}, {255, 255, 255, 255}, {1, 0}},
                  {{0.5f, 0.5f, 0}, {0, 0, -1}, {255, 255, 255, 255}, {1, 1}},
                  {{-0.5f, 0.5f, 0}, {0, 0, -1}, {255, 255, 255, 255}, {0, 1}}};
  // This winding is counter-clockwise seen from -z, the side the quad's normals face.
  const uint16_t idx[6] = {0, 2, 1, 0, 3, 2};
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, quad_.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(idx), idx, GL_STATIC_DRAW);
  quad_.indexType = GL_UNSIGNED_SHORT;
  quad_.subMeshes = {{0, 6}};
  quad_.version = 1;
  return quad_;
}

}  // namespace eng::gl
