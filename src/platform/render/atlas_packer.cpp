#include "platform/render/atlas_packer.h"

#include <cstddef>

namespace eng {

bool AtlasPacker::placeOn(Page& page, int width, int height, glm::ivec4& out) const {
  // The smallest freed place that holds it.
  std::size_t best = page.freed.size();
  for (std::size_t i = 0; i < page.freed.size(); ++i) {
    const glm::ivec4& f = page.freed[i];
    if (f.z < width || f.w < height) continue;
    if (best == page.freed.size() || f.z * f.w < page.freed[best].z * page.freed[best].w) best = i;
  }
  if (best < page.freed.size()) {
    out = page.freed[best];
    page.freed[best] = page.freed.back();
    page.freed.pop_back();
    return true;
  }
  // A shelf about as tall as the rectangle, so short pictures do not waste tall rows; once the
  // page has no room for another shelf, the shortest shelf tall enough, before a page is opened.
  Shelf* shortest = nullptr;
  for (Shelf& s : page.shelves) {
    if (s.height < height || s.x + width > width_) continue;
    if (s.height <= height + height / 3 + 4) {
      out = {s.x, s.y, width, s.height};
      s.x += width;
      return true;
    }
    if (!shortest || s.height < shortest->height) shortest = &s;
  }
  if (width > width_) return false;
  if (page.top + height <= height_) {
    page.shelves.push_back(Shelf{page.top, height, width});
    out = {0, page.top, width, height};
    page.top += height;
    return true;
  }
  if (!shortest) return false;
  out = {shortest->x, shortest->y, width, shortest->height};
  shortest->x += width;
  return true;
}

AtlasPacker::Place AtlasPacker::add(int width, int height) {
  Place place;
  if (width <= 0 || height <= 0 || width > width_ || height > height_) return place;
  for (std::size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) pages_.emplace_back();
    if (placeOn(pages_[p], width, height, place.rect)) {
      place.page = static_cast<int>(p);
      ++pages_[p].used;
      return place;
    }
  }
  return place;
}

void AtlasPacker::remove(const Place& place) {
  if (place.page < 0 || place.page >= pageCount()) return;
  Page& page = pages_[static_cast<std::size_t>(place.page)];
  if (--page.used <= 0) {
    page = Page{};
    return;
  }
  page.freed.push_back(place.rect);
}

}  // namespace eng
