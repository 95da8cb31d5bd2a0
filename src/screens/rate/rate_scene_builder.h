#pragma once
// The rating popup's scene asset: a card asking "Enjoying the game?" over a row of five stars and
// a "Not now" link; after a rating, a "THANK YOU!" badge in their place.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildRateScene(eng::Scene& scene);

}  // namespace Kelu
