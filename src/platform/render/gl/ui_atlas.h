#pragma once
// Small interface pictures share a few large GL textures, so the overlay can draw many of them
// in one call. Each picture sits in a frame one texel wide that repeats its edge texels, so
// linear filtering at its edges reads what clamp-to-edge on a texture of its own would.
#include <glm/ext/vector_int2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/atlas_packer.h"
#include "platform/render/gl/gl.h"

namespace eng::gl {

class UiAtlas {
 public:
  // The software rasteriser zeroes a texture's whole storage when it is made, so a page costs
  // all of its bytes at once: one wide page holds the interface's pictures with the least
  // left over. Seven framed 256-texel pictures fill 1806 of a row's 2048 texels (three fill 774
  // of 1024), and 2048 is the largest side every GL ES 3.0 device takes.
  static constexpr int kPageWidth = 2048;
  static constexpr int kPageHeight = 1024;
  static constexpr int kLargestSide = 256;  // larger pictures keep a texture of their own

  // Pictures are painted at the share of the interface's 1080-texel reference width the screen
  // has, so a narrower screen's pictures fill fewer rows: its pages are that much shorter, but
  // always hold a screen of the largest ones (a shop page of twelve 256-texel icons and their
  // 128-texel badges takes 646 rows).
  static constexpr int kLeastPageHeight = 704;
  static int pageHeightFor(int screenWidth);

  explicit UiAtlas(int pageHeight = kPageHeight);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // An entry for the RGBA picture, or -1 when it does not go into the atlas.
  int add(int width, int height, const uint8_t* rgba);
  void remove(int entry);
  bool live(int entry) const;
  glm::ivec2 size(int entry) const;
  GLuint texture(int entry) const;
  // Maps the picture's own texture coordinates into the page's: page = offset + uv * scale.
  glm::vec4 uvTransform(int entry) const;
  // Whether every texel of the picture is the same, and that texel (RGBA, 0..1).
  bool uniform(int entry) const;
  glm::vec4 uniformColor(int entry) const;
  // Whether every texel of the picture is fully opaque.
  bool opaque(int entry) const;
  int pageHeight() const { return packer_.pageHeight(); }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Entry {
    AtlasPacker::Place place;
    int width = 0, height = 0;
    bool live = false;
    bool uniform = false;
    bool opaque = false;
    glm::vec4 color{1.f};
  };
  AtlasPacker packer_;
  std::vector<GLuint> pages_;
  std::vector<Entry> entries_;
  std::vector<uint8_t> framed_;
};

}  // namespace eng::gl
