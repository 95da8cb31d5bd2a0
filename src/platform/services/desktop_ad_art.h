#pragma once
// Pictures of the desktop test ad: the made-up game's key art, rating stars and the close cross.
// Painted once per process; each run makes its sprites from the cached pixels.
#include <memory>

namespace eng {
class Sprite;
}

namespace eng::ad_art {

// "Jelly Jam Tower": a jelly creature on a wobbly stack of jelly blocks under a bright sky.
std::shared_ptr<eng::Sprite> KeyArt();
std::shared_ptr<eng::Sprite> Star();
std::shared_ptr<eng::Sprite> Cross();

}  // namespace eng::ad_art
