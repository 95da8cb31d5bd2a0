#pragma once
// GPU copies of meshes: one vertex buffer (interleaved position, normal, colour, UV), one index
// buffer and one vertex array per mesh, uploaded again only when the mesh's version moved.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl.h"

namespace eng {
class Mesh;
}

namespace eng::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  uint32_t version = 0;
  int vertexCapacity = 0;
  int indexCapacity = 0;
  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  std::vector<Range> subMeshes;
  std::size_t indexSize() const { return indexType == GL_UNSIGNED_SHORT ? 2 : 4; }
};

// Instanced layouts: the attribute pointers into the instance buffer are set per batch.
enum class InstanceLayout { ModelAndColor, Billboard };
constexpr GLsizei kModelInstanceStride = 29 * sizeof(float);     // mat4, mat3, colour
constexpr GLsizei kBillboardInstanceStride = 9 * sizeof(float);  // position, size, colour, rotation

void pointInstanceAttributes(InstanceLayout layout, GLuint buffer, std::size_t byteOffset);

class GpuMeshes {
 public:
  ~GpuMeshes() { releaseAll(); }
  // The GPU copy of `mesh`, uploaded first when it is new or changed; nullptr for an empty mesh.
  const GpuMesh* get(const Mesh& mesh);
  void release(uint64_t meshId);
  void releaseAll();
  // A unit quad in the xy plane for particle billboards.
  const GpuMesh& billboardQuad();
  std::size_t count() const { return meshes_.size(); }

 private:
  void upload(const Mesh& mesh, GpuMesh& gpu);
  static void createArrays(GpuMesh& gpu, InstanceLayout layout);
  static void destroy(GpuMesh& gpu);

  std::unordered_map<uint64_t, GpuMesh> meshes_;
  GpuMesh quad_;
  std::vector<uint8_t> vertices_;
  std::vector<uint8_t> indices_;
};

}  // namespace eng::gl
