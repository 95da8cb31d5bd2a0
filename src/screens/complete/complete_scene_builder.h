#pragma once
// The level-complete screen's scene asset: level, score and best score over a wooden fruit box
// whose three shelves fill with the won levels' fruit, its price tag, the sell button, the coin
// reward with the video offer, the coin burst towards the coin counter, and the unlock page.
#include <memory>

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

// Paints the screen's pictures before it first opens, so that its opening frame only places
// them. Each Step() does a little, for a frame with time to spare: where there are threads the
// large pictures are painted on a worker and only taken over here, else one is painted per
// step. Step() is true once all are ready; the screen paints whatever is still missing itself.
class CompletePicturesAhead {
 public:
  CompletePicturesAhead();
  ~CompletePicturesAhead();  // waits for the worker
  CompletePicturesAhead(const CompletePicturesAhead&) = delete;
  CompletePicturesAhead& operator=(const CompletePicturesAhead&) = delete;

  bool Step();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace Kelu
