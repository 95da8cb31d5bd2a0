#pragma once
// Vertex data on the CPU: positions, normals, colours, UVs and one index list per sub-mesh.
// Meshes are shared (std::shared_ptr) by the renderers that draw them. Every change bumps the
// version, and the renderer uploads a mesh again only when its version moved.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/color.h"

namespace eng {

struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};  // half sizes
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name) : Mesh() { name_ = std::move(name); }
  ~Mesh();
  // A copy is a new mesh with the same data.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Setting positions recomputes the bounds. Normals, colours and UVs are optional; missing ones
  // are drawn as up-facing normals, white and (0, 0).
  void setPositions(std::vector<glm::vec3> positions);
  void setNormals(std::vector<glm::vec3> normals);
  void setColors(std::vector<Color> colors);
  void setUvs(std::vector<glm::vec2> uvs);
  // Triangles of one sub-mesh (three indices each, clockwise seen from the front).
  void setIndices(std::vector<uint32_t> indices, int subMesh = 0);
  void setSubMeshCount(int count);
  void clear();

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<uint32_t>& indices(int subMesh = 0) const;
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int indexCount() const;

  // Area-weighted normals from the triangles (shared vertices get smooth normals).
  void recalculateNormals();
  void recalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Radius of the sphere about bounds().center that holds every vertex.
  float boundingRadius() const { return radius_; }

  // Every vertex colour set to `color` (and colours created when there were none).
  void setAllColors(Color color);
  // Marks the data as changed after an edit through the vectors of a builder.
  void markChanged() { ++version_; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
  std::string name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<Color> colors_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::vector<uint32_t>> subMeshes_;
  Bounds bounds_;
  float radius_ = 0.f;
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace detail {
// Meshes tell live renderers when they go, so their GPU buffers can be freed. Ids are kept only
// while at least one renderer listens, so headless runs collect nothing.
void meshReleased(uint64_t id);
void listenForReleasedMeshes(bool listen);
// Moves the ids gathered since the last call into `out` (cleared first).
void takeReleasedMeshes(std::vector<uint64_t>& out);
}  // namespace detail

}  // namespace eng
