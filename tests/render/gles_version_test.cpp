/*
 * Checks from a table of version strings that OffersGlEs3 accepts the ES 3.0 and 3.2 strings and
 * refuses ES 2, ES 1.1 and desktop ones, as well as empty and null.
 */
#include "platform/render/gl/gles_version.h"

#include <gtest/gtest.h>

namespace {

TEST(GlesVersionTest, OnlyGlEs3OrLaterIsUsable) {
  const struct {
    const char* version;
    bool usable;
  } cases[] = {
      {"OpenGL ES 3.0 Mesa 22.3.6", true},
      {"OpenGL ES 3.2 NVIDIA 535.104", true},
      {"OpenGL ES 2.0 Mesa 22.3.6", false},
      {"4.5 (Core Profile) Mesa 22.3.6", false},  // a desktop context answering the GLES calls
      {"OpenGL ES-CM 1.1", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::gl::OffersGlEs3(c.version), c.usable) << (c.version ? c.version : "null");
}

}  // namespace
