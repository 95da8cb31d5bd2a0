/*
 * Makes sprites from PNG files, finished bitmaps or paint functions. Each of these routes bleeds
 * the transparent edges before the pixels reach a texture. File and painted sprites also give
 * their texture a source that can produce the same pixels again. Lookups by path ask the runtime's
 * resources first; load() then falls back to a map of its own, which unloadUnused() trims.
 */
#include "platform/ui/sprite.h"

#include <fstream>
#include <iterator>
#include <map>

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/ui/paint_job.h"

namespace eng {
namespace {
// Keyed by resolved file path; a null entry marks a file that could not be loaded.
std::map<std::string, std::shared_ptr<Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> sprites;
  return sprites;
}

// False only when the file cannot be opened: an empty file gives true and no bytes, leaving the
// decoder to reject it.
bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
// `paint` with its transparent edges bled, shared by the first painting and every repaint.
std::shared_ptr<const std::function<Bitmap()>> Bled(std::function<Bitmap()> paint) {
  // Held through a shared pointer so that the closures using it copy a pointer and not the paint
  // function with its captures.
  return std::make_shared<const std::function<Bitmap()>>([paint = std::move(paint)] {
    Bitmap bitmap = paint();
    raster::bleedEdges(bitmap);
    return bitmap;
  });
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, glm::ivec4 rect, glm::vec4 border)
    : texture_(std::move(texture)), rect_(rect), border_(border) {
  // Reads the member because the parameter has been moved from; the texture must not be null. For
  // x = 32 and width 64 in a 256-pixel texture, u runs from 0.125 to 0.375.
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  uv_ = {static_cast<float>(rect.x) / tw, static_cast<float>(rect.y) / th, static_cast<float>(rect.x + rect.z) / tw,
         static_cast<float>(rect.y + rect.w) / th};
}

std::shared_ptr<Sprite> Sprite::fromBitmap(Bitmap bitmap, glm::vec4 border) {
  raster::bleedEdges(bitmap);
  const int w = bitmap.width, h = bitmap.height;
  auto texture = std::make_shared<Texture>(w, h, TextureFormat::Rgba8, std::move(bitmap.rgba));
  return std::make_shared<Sprite>(std::move(texture), glm::ivec4(0, 0, w, h), border);
}

// The size is passed in because the texture and UVs are built before the picture exists, so
// `paint` must produce exactly that size. The texture keeps `paint` for repaints, so its captures
// must stay valid after this call.
std::shared_ptr<Sprite> Sprite::paintedAhead(int width, int height, std::function<Bitmap()> paint, glm::vec4 border) {
  // The painting and a later repaint (the pixels are let go once uploaded) share one paint; the
  // repaint only ever runs after the painting has been taken.
  auto bled = Bled(std::move(paint));
  auto painting = PaintJob::start([bled] { return (*bled)(); });
  auto texture = std::make_shared<Texture>(width, height, std::move(painting), [bled] { return (*bled)(); });
  return std::make_shared<Sprite>(std::move(texture), glm::ivec4(0, 0, width, height), border);
}

std::shared_ptr<Sprite> Sprite::painted(std::function<Bitmap()> paint, glm::vec4 border) {
  auto bled = Bled(std::move(paint));
  Bitmap bitmap = (*bled)();
  const int w = bitmap.width, h = bitmap.height;
  auto texture = std::make_shared<Texture>(w, h, TextureFormat::Rgba8, std::move(bitmap.rgba));
  texture->setSource([bled] { return (*bled)(); });
  return std::make_shared<Sprite>(std::move(texture), glm::ivec4(0, 0, w, h), border);
}

std::shared_ptr<Sprite> Sprite::load(const std::string& path) {
  Resources& res = Runtime::current().resources();
  if (auto registered = res.asset<Sprite>(path)) return registered;
  std::filesystem::path file = res.resolve(path);
  // A dot in the name is not proof of an extension: "icon.v2" is tried as it stands, then as
  // "icon.v2.png".
  if (!file.has_extension() || !std::filesystem::exists(file)) file = res.resolve(path + ".png");
  // Using the resolved name lets "icon" and "icon.png" share one entry.
  const std::string key = file.string();
  auto& sprites = cache();
  if (auto it = sprites.find(key); it != sprites.end()) return it->second;

  std::vector<uint8_t> bytes;
  Bitmap bitmap;
  std::shared_ptr<Sprite> sprite;
  if (!readFile(file, bytes))
    log::error("Sprite not found: " + path);
  else if (!decodePng(bytes.data(), bytes.size(), bitmap))
    log::error("Sprite is not a readable image: " + path);
  else {
    sprite = fromBitmap(std::move(bitmap));
    // Once uploaded the pixels go; the file is read again if they are needed.
    sprite->texture().setSource([file, path] {
      std::vector<uint8_t> again;
      Bitmap decoded;
      if (!readFile(file, again) || !decodePng(again.data(), again.size(), decoded))
        log::error("Sprite could not be read again: " + path);
      // fromBitmap() bled the first upload, so the reread pixels need the same treatment to match
      // it.
      raster::bleedEdges(decoded);
      return decoded;
    });
  }
  sprites.emplace(key, sprite);  // a miss is remembered too, so it is logged once
  return sprite;
}

// The path alone identifies the picture: a later call with a different `make` still gets the
// sprite registered first.
std::shared_ptr<Sprite> Sprite::cached(const std::string& path, const std::function<std::shared_ptr<Sprite>()>& make) {
  Resources& res = Runtime::current().resources();
  if (auto sprite = res.asset<Sprite>(path)) return sprite;
  auto sprite = make();
  res.registerAsset<Sprite>(path, sprite);
  return sprite;
}

void Sprite::unloadUnused() {
  // A count of 1 means only this map holds the sprite. Null entries go too, so a file that failed
  // before is tried again on the next load.
  std::erase_if(cache(), [](const auto& entry) { return !entry.second || entry.second.use_count() == 1; });
}

}  // namespace eng
