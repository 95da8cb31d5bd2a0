/*
 * Needs both numbers to parse, so "OpenGL ES-CM 1.1" is refused before comparing.
 */
#include "platform/render/gl/gles_version.h"

#include <cstdio>

namespace eng::gl {

bool OffersGlEs3(const char* version) {
  int major = 0, minor = 0;
  return version && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 3;
}

}  // namespace eng::gl
