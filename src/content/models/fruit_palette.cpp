/*
 * Finds a fruit's colours by its id in a small fixed table and falls back to one neutral set, so a
 * caller gets a usable palette for any string. The table decides the colours, while the header's
 * id list decides whether a fruit counts as known. A new fruit has to be entered in both, or it is
 * known but drawn in the neutral colours, or coloured but reported as unknown.
 */
#include "content/models/fruit_palette.h"

namespace Kelu {
namespace {
using eng::rgba8;

struct Entry {
  std::string_view id;
  FruitPalette palette;
};

// Colours are matched to the palette fields by position: skin, shade, flesh, accent, leaf, juice.
// Swapping two still compiles and only shows as a wrongly coloured fruit.
const Entry kPalettes[] = {
    {"apple",
     {rgba8(222, 24, 36), rgba8(150, 10, 24), rgba8(250, 240, 200), rgba8(110, 70, 35), rgba8(70, 170, 50),
      rgba8(255, 70, 70)}},
    {"orange",
     {rgba8(255, 140, 10), rgba8(220, 95, 0), rgba8(255, 170, 40), rgba8(90, 120, 30), rgba8(50, 150, 45),
      rgba8(255, 160, 30)}},
    {"lemon",
     {rgba8(255, 226, 40), rgba8(220, 185, 10), rgba8(255, 245, 150), rgba8(190, 200, 50), rgba8(60, 160, 50),
      rgba8(255, 240, 90)}},
    {"watermelon",
     {rgba8(30, 130, 45), rgba8(15, 80, 30), rgba8(245, 50, 70), rgba8(25, 20, 20), rgba8(60, 160, 60),
      rgba8(255, 70, 95)}},
    {"strawberry",
     {rgba8(232, 20, 45), rgba8(160, 8, 30), rgba8(255, 120, 130), rgba8(255, 225, 110), rgba8(50, 160, 50),
      rgba8(240, 30, 60)}},
    {"kiwi",
     {rgba8(140, 95, 50), rgba8(95, 62, 32), rgba8(120, 195, 30), rgba8(25, 20, 10), rgba8(70, 150, 40),
      rgba8(160, 230, 60)}},
    {"peach",
     {rgba8(255, 175, 100), rgba8(240, 90, 80), rgba8(255, 200, 120), rgba8(120, 80, 40), rgba8(60, 150, 50),
      rgba8(255, 170, 110)}},
    {"grape",
     {rgba8(125, 45, 160), rgba8(75, 20, 105), rgba8(190, 230, 120), rgba8(105, 85, 40), rgba8(80, 155, 50),
      rgba8(190, 60, 210)}},
};

const FruitPalette kUnknown{rgba8(230, 200, 210), rgba8(180, 150, 160), rgba8(250, 235, 240),
                            rgba8(120, 100, 100), rgba8(90, 160, 90),   rgba8(240, 200, 220)};
}  // namespace

// The reference points at static data, so it stays valid after the call.
const FruitPalette& FruitColors(std::string_view fruitId) {
  for (const Entry& e : kPalettes)
    if (e.id == fruitId) return e.palette;
  return kUnknown;
}

bool IsKnownFruit(std::string_view fruitId) {
  for (std::string_view id : kFruitIds)
    if (id == fruitId) return true;
  return false;
}

}  // namespace Kelu
