#include "platform/render/image.h"

#include "platform/base/log.h"

// Static linkage keeps this copy of the writer private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

Color Image::pixel(int x, int y) const {
  const uint8_t* p = at(x, y);
  return rgba8(p[0], p[1], p[2], p[3]);
}

bool Image::savePng(const std::string& path) const {
  if (empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    log::error("Cannot save an empty image to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::error("Cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eng
