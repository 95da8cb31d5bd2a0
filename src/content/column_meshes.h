#pragma once
// Meshes of the column's building blocks, sized as the templates expect: the pipe 1 wide and 2
// high, the collar 1 across at scale 1, the out-ring reaching in to its arms' inner radius.
#include <string>

#include "platform/render/mesh.h"

namespace Kelu {

eng::MeshPtr PipeMesh();
eng::MeshPtr FinishPipeMesh();
eng::MeshPtr InRingMesh();
eng::MeshPtr OutRingMesh();
eng::MeshPtr SlicerSkinMesh(const std::string& skinId);

}  // namespace Kelu
