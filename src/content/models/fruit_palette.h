#pragma once
// The colours of each fruit kind, shared by its model, its pictures and its juice spray so the
// three always agree.
#include <string_view>

#include "platform/render/color.h"

namespace Kelu {

struct FruitPalette {
  eng::Color skin;    // the main outside colour
  eng::Color shade;   // darker side of the skin
  eng::Color flesh;   // inside, where it is cut
  eng::Color accent;  // stem, seeds, rind or other small detail
  eng::Color leaf;
  eng::Color juice;  // spray while cutting
};

// The palette of a catalogue fruit id; a neutral pink-grey palette for an unknown id.
const FruitPalette& FruitColors(std::string_view fruitId);

// The fruit ids that have models and pictures, in catalogue order.
inline constexpr std::string_view kFruitIds[] = {"apple",      "orange", "lemon", "watermelon",
                                                 "strawberry", "kiwi",   "peach", "grape"};
bool IsKnownFruit(std::string_view fruitId);

}  // namespace Kelu
