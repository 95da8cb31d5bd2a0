#pragma once
// The home screen's scene asset: the title, the pulsing hint to tap, round buttons for the two
// shops (with badges), settings, rating and the social page, all on one canvas over the live
// play field, whose middle stays clear.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildHomeScene(eng::Scene& scene);
// Starts painting the screen's own pictures beside the game, for a screen built later: asked for
// while the loading screen is up, they are painted by the time the home screen first draws.
void PaintHomePicturesAhead();

}  // namespace Kelu
