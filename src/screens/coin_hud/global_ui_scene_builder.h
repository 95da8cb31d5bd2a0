#pragma once
// The coin HUD's scene asset: a coin counter pill at the top left, on a canvas authored above the
// other screens so it stays over the scenes opened after it. Nothing on it takes touches.
namespace eng {
class Scene;
}

namespace Kelu {

// The HUD canvas's authored sort order: above every screen authored at 0.
inline constexpr int GLOBAL_UI_SORT_ORDER = 1;

void BuildGlobalUIScene(eng::Scene& scene);

}  // namespace Kelu
