#pragma once
// The exit popup's scene asset: a card asking "Leave the game?" with a green "PLAY ON" button
// that stays and a red "QUIT" button that leaves.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildExitScene(eng::Scene& scene);

}  // namespace Kelu
