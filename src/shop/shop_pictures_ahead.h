#pragma once
// Makes the slicer shop's pictures while the home screen, which opens the shop, is up: one a
// frame, the items' pictures first, then the shops' own art. The item pictures paint beside the
// game, so a shop opened a few frames later finds them painted instead of waiting for all of them
// in its first frame. Each picture is made once a run and held (about 2.8 MB until the shop first
// uploads them), which is why the fruit shop's pictures are not asked for: most players open one
// shop, and the level's own fruit is painted anyway. The component is idle once its list is
// done; it lives with the game's services, for the whole run.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace Kelu {

class ShopPicturesAhead : public eng::Component {
 public:
  // One picture to make: an item's picture by path, or else piece `art` of the shops' own art.
  struct Step {
    std::string picture;
    int art = -1;
  };
  // The whole list, in the order it is worked through.
  static std::vector<Step> Steps();

  void update() override;

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool listed_ = false;
};

}  // namespace Kelu
