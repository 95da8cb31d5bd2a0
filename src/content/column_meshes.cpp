#include "content/column_meshes.h"

#include "content/level_templates.h"
#include "content/models/column_models.h"
#include "content/models/slicer_models.h"
#include "platform/render/mesh_builders.h"

namespace Kelu {
eng::MeshPtr PipeMesh() { return PipeModel().toMesh("Pipe"); }

eng::MeshPtr FinishPipeMesh() { return FinishPipeModel().toMesh("FinishPipe"); }

eng::MeshPtr InRingMesh() { return InRingObstacleModel().toMesh("ObstacleInRing"); }

eng::MeshPtr OutRingMesh() {
  // The arms reach in exactly as far as the template's trigger boxes.
  return OutRingObstacleModel(kOutRingInnerRadius, 1.15f, 4).toMesh("ObstacleOutRing");
}

eng::MeshPtr SlicerSkinMesh(const std::string& skinId) { return SlicerSkinModel(skinId).toMesh("Slicer " + skinId); }

}  // namespace Kelu
