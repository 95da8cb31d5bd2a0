#pragma once
// The home screen's scene asset: the title, the pulsing hint to tap, round buttons for the two
// shops (with badges), settings, rating and the social page, all on one canvas over the live
// play field, whose middle stays clear.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildHomeScene(eng::Scene& scene);

}  // namespace Kelu
