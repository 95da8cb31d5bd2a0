#pragma once
// GL textures by id for the user interface; id 0 is a built-in 1x1 white texture.
#include <glm/ext/vector_int2.hpp>
#include <vector>

#include "platform/render/gl/gl.h"
#include "platform/render/ui_draw_list.h"

namespace eng::gl {

class Textures {
 public:
  Textures();
  ~Textures();
  TextureId create(int width, int height, const uint8_t* pixels, bool alphaOnly);
  void update(TextureId id, int width, int height, const uint8_t* pixels);
  // A rectangle of an existing texture, texels packed in its format.
  void updateRegion(TextureId id, int x, int y, int width, int height, const uint8_t* texels);
  void destroy(TextureId id);
  glm::ivec2 size(TextureId id) const;
  // The GL name for `id`, the white texture for unknown ids.
  GLuint name(TextureId id) const;

 private:
  struct Entry {
    GLuint name = 0;
    int width = 0, height = 0;
    bool alphaOnly = false;
  };
  static void upload(Entry& e, int width, int height, const uint8_t* pixels);
  std::vector<Entry> entries_;
};

}  // namespace eng::gl
