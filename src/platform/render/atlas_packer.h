#pragma once
// Places rectangles on pages in shelves (rows of rectangles of similar height), filling a page's
// taller shelves before opening another page. A freed place is used again by a rectangle that
// fits in it; a page left empty starts over.
#include <glm/ext/vector_int4.hpp>
#include <vector>

namespace eng {

class AtlasPacker {
 public:
  struct Place {
    int page = -1;
    glm::ivec4 rect{0};  // x, y, width, height in the page's pixels
  };

  explicit AtlasPacker(int pageSize) : AtlasPacker(pageSize, pageSize) {}
  AtlasPacker(int pageWidth, int pageHeight) : width_(pageWidth), height_(pageHeight) {}
  int pageWidth() const { return width_; }
  int pageHeight() const { return height_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

  // A place of at least width x height on a page (a new page when none has room); page -1 when
  // the rectangle is larger than a page.
  Place add(int width, int height);
  void remove(const Place& place);

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Page {
    std::vector<Shelf> shelves;
    std::vector<glm::ivec4> freed;
    int used = 0;  // live places
    int top = 0;   // where the next shelf starts
  };
  bool placeOn(Page& page, int width, int height, glm::ivec4& out) const;

  int width_, height_;
  std::vector<Page> pages_;
};

}  // namespace eng
