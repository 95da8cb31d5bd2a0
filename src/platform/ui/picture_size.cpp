#include "platform/ui/picture_size.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace eng {

int pictureTexels(int referenceTexels, float canvasScale) {
  if (referenceTexels <= 0) return 1;
  const float scale = std::clamp(canvasScale, 0.f, 1.f);
  // A hair under a whole texel rounds down, so float noise does not add a texel.
  const int texels = static_cast<int>(std::ceil(static_cast<float>(referenceTexels) * scale - 1e-3f));
  return std::clamp(texels, 1, referenceTexels);
}

int pictureTexels(int referenceTexels) {
  return pictureTexels(referenceTexels, Canvas::scaleFor(uiScreenSize(), Canvas::kReferenceResolution, 0.f));
}

}  // namespace eng
