#pragma once
// Draws a shared mesh with shared materials (material n for sub-mesh n; the last one repeats).
// It draws while its object is active in the hierarchy, it is enabled, and a camera's culling
// mask holds the object's layer. Renderers that share mesh and material are drawn instanced.
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material);
  ~MeshRenderer() override;

  const MeshPtr& sharedMesh() const { return mesh_; }
  void setSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  // A coarser mesh drawn instead while the shared mesh's bounding sphere spans fewer than
  // `belowPixels` pixels of the camera's viewport height (small triangles cost a software
  // rasteriser dearly). It must have the shared mesh's sub-meshes.
  void setLowDetailMesh(MeshPtr mesh, float belowPixels) {
    lowDetail_ = std::move(mesh);
    lowDetailBelow_ = belowPixels;
  }
  const MeshPtr& lowDetailMesh() const { return lowDetail_; }
  float lowDetailBelowPixels() const { return lowDetailBelow_; }

  // Says the mesh (and its low-detail one) holds a solid cylinder round its local y axis through
  // the origin, of this radius and from -halfHeight to halfHeight: while this renderer draws
  // opaque, a perspective camera skips the renderers that cylinder hides. Radius 0: none.
  void setOccluderCylinder(float radius, float halfHeight);
  float occluderRadius() const { return occluderRadius_; }
  float occluderHalfHeight() const { return occluderHalfHeight_; }

  // The first material, or null.
  const MaterialPtr& sharedMaterial() const;
  // Sets the first material (the list grows to one entry if it was empty).
  void setSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
  // The material for sub-mesh `index`.
  const MaterialPtr& materialFor(int subMesh) const;

  // This renderer's own copy of its first material, made on first use; recolouring it changes
  // this renderer only.
  const MaterialPtr& material();

  void onEnable() override;
  void onDisable() override;

 private:
  MeshPtr mesh_;
  MeshPtr lowDetail_;
  float lowDetailBelow_ = 0.f;
  float occluderRadius_ = 0.f;
  float occluderHalfHeight_ = 0.f;
  std::vector<MaterialPtr> materials_;
  bool ownsMaterial_ = false;
  int slot_ = -1;
  int occluderSlot_ = -1;
};

}  // namespace eng
