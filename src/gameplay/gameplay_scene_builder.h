#pragma once
// The gameplay scene asset: the 3D play field (background, column, camera rig with the slicer)
// and its heads-up display, under one screen object the scene manager takes in.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildGameplayScene(eng::Scene& scene);

}  // namespace Kelu
