/*
 * Keeps a mesh's vertex arrays and index lists, derives normals and bounds from them, and records
 * what a renderer needs to follow it: an id per mesh, a version that moves with its data, and the
 * ids of destroyed meshes. Destruction queues an id only while someone listens, and a listener
 * collects the queue by swapping it out. The arrays are set independently, so their lengths may
 * differ.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {
std::atomic<uint64_t> nextMeshId{1};
int releaseListeners = 0;
std::vector<uint64_t> released;
}  // namespace

namespace detail {
void meshReleased(uint64_t id) {
  if (releaseListeners > 0) released.push_back(id);
}
void listenForReleasedMeshes(bool listen) {
  // Counts listeners, so one leaving does not stop the others; the last one out drops the ids
  // nobody will collect.
  releaseListeners += listen ? 1 : -1;
  if (releaseListeners <= 0) {
    releaseListeners = 0;
    released.clear();
  }
}
void takeReleasedMeshes(std::vector<uint64_t>& out) {
  out.clear();
  // The swap hands the emptied buffer of `out` back for the next ids, so its capacity is reused.
  out.swap(released);
}
}  // namespace detail

Mesh::Mesh() : id_(nextMeshId++), subMeshes_(1) {}

Mesh::~Mesh() { detail::meshReleased(id_); }

Mesh::Mesh(const Mesh& other)
    : id_(nextMeshId++),
      name_(other.name_),
      positions_(other.positions_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      radius_(other.radius_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  positions_ = other.positions_;
  normals_ = other.normals_;
  colors_ = other.colors_;
  uvs_ = other.uvs_;
  subMeshes_ = other.subMeshes_;
  bounds_ = other.bounds_;
  radius_ = other.radius_;
  // The id stays the same, so the version is what shows that the data was replaced.
  ++version_;
  return *this;
}

void Mesh::setPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  recalculateBounds();
  ++version_;
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::setUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  ++version_;
}

void Mesh::setIndices(std::vector<uint32_t> indices, int subMesh) {
  if (subMesh < 0) return;
  // Setting sub-mesh 2 on a new mesh makes three lists and leaves 0 and 1 empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
  ++version_;
}

void Mesh::setSubMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
  ++version_;
}

void Mesh::clear() {
  positions_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  subMeshes_.assign(1, {});
  bounds_ = {};
  radius_ = 0.f;
  ++version_;
}

const std::vector<uint32_t>& Mesh::indices(int subMesh) const {
  static const std::vector<uint32_t> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

int Mesh::indexCount() const {
  std::size_t n = 0;
  for (auto& s : subMeshes_) n += s.size();
  return static_cast<int>(n);
}

void Mesh::recalculateNormals() {
  normals_.assign(positions_.size(), glm::vec3(0.f));
  const std::size_t n = positions_.size();
  for (auto& list : subMeshes_)
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
      // Indices are stored unchecked by setIndices, so a triangle naming a vertex that does not
      // exist is left out here.
      if (a >= n || b >= n || c >= n) continue;
      // Clockwise front faces: (b - a) x (c - a) points out of the front.
      const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
      // The cross product is as long as twice the triangle's area, so adding it unnormalised gives
      // larger triangles more weight.
      normals_[a] += face;
      normals_[b] += face;
      normals_[c] += face;
    }
  for (auto& v : normals_) {
    const float len = glm::length(v);
    // A vertex no triangle uses, or whose faces cancel out, has no direction to normalise and
    // points up instead.
    v = len > 0.f ? v / len : glm::vec3(0.f, 1.f, 0.f);
  }
  ++version_;
}

void Mesh::recalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    radius_ = 0.f;
    return;
  }
  glm::vec3 lo = positions_.front(), hi = positions_.front();
  for (const auto& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
  // The farthest vertex can give a tighter sphere than the box corner: six points one unit out
  // along the axes give 1, not 1.73.
  float r2 = 0.f;
  for (const auto& p : positions_) {
    const glm::vec3 d = p - bounds_.center;
    r2 = std::max(r2, glm::dot(d, d));
  }
  radius_ = std::sqrt(r2);
}

void Mesh::setAllColors(Color color) {
  colors_.assign(positions_.size(), color);
  ++version_;
}

}  // namespace eng
