#pragma once
// Procedural pictures for the interface, drawn anti-aliased into square RGBA bitmaps of `size`
// pixels with transparent surroundings. They are turned into sprites by the caller
// (eng::Sprite::fromBitmap).
#include <string_view>

#include "platform/ui/raster.h"

namespace Kelu {

// The fruit, front view (shop cells, the level-complete box); a plain ball for an unknown id.
eng::Bitmap FruitIcon(std::string_view fruitId, int size);
// A wicker basket heaped with that fruit: the picture the level gauge fills.
eng::Bitmap BasketIcon(std::string_view fruitId, int size);
// The skin seen from above, matching its 3D outline; near-white so an image colour can tint it.
eng::Bitmap SlicerIcon(std::string_view skinId, int size);
eng::Bitmap CoinIcon(int size);
eng::Bitmap LockIcon(int size);
// A play-button badge for "watch a video" offers.
eng::Bitmap VideoIcon(int size);
// A hand pressing with its index finger, the fingertip at the top middle: the hint to hold.
eng::Bitmap HandIcon(int size);

}  // namespace Kelu
