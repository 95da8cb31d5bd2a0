#pragma once
// Pictures of the desktop test ad: the made-up game's key art, rating stars and the close cross.
// Made once per run and painted beside the game: the key art alone takes tens of milliseconds.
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
