// The image decoder is compiled here with internal linkage, so other modules may embed their own.
#include <cstdint>
#include <cstring>

#include "platform/ui/sprite.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

bool decodePng(const uint8_t* data, std::size_t size, Bitmap& out) {
  // The decoder takes its length as an int, hence the upper limit. Each failure returns before
  // `out` is assigned, so the caller's bitmap keeps its contents.
  if (!data || size == 0 || size > 0x7fffffff) return false;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the pixels fill exactly the w * h * 4
  // bytes of a Bitmap; `channels` only reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  out = Bitmap(w, h);
  std::memcpy(out.rgba.data(), pixels, out.rgba.size());
  stbi_image_free(pixels);
  return true;
}

}  // namespace eng
