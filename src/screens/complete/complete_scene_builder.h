#pragma once
// The level-complete screen's scene asset: level, score and best score over a wooden fruit box
// whose three shelves fill with the won levels' fruit, its price tag, the sell button, the coin
// reward with the video offer, the coin burst towards the coin counter, and the unlock page.
namespace eng {
class Scene;
}

namespace Kelu {

// Cells on each shelf of the box.
inline constexpr int COMPLETE_BOX_CELLS = 4;
// Fruits on each side of the box that drop in while a row fills, and coins of the burst.
inline constexpr int COMPLETE_SIDE_FRUITS = 4;
inline constexpr int COMPLETE_BURST_COINS = 12;

void BuildCompleteScene(eng::Scene& scene);

// Starts painting the pictures the screen shows after this level beside the game, long before it
// opens, so that its opening frame only places them: its own art, the fruit of the box's rows and
// the offer of the unlock page. Asked again at every level start; what was asked before costs
// nothing.
void PaintCompletePicturesAhead();

}  // namespace Kelu
