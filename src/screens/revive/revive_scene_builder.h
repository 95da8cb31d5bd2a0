#pragma once
// The revive offer's scene asset: a card with a heart inside the countdown ring and the whole
// seconds left on it, a "CONTINUE" button with the video badge and a "No thanks" link.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildReviveScene(eng::Scene& scene);

}  // namespace Kelu
