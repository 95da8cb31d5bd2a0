#pragma once
// Pixels kept on the CPU side and handed to the renderer's texture store when first drawn.
// A texture with a source (a painting's paint, a file's decode, a font's glyphs baked again)
// lets its pixels go once a store that draws has them, and makes them again from the source for
// whatever needs them next (a new store after a lost GL context, a read of the pixels); one
// without a source keeps its pixels. An alpha texture can take rectangles written into it
// while its pixels are let go: the store gets those rectangles alone at the next draw.
// A texture that goes away frees its id in the store that made it, if that store is still in use.
// A texture may be made before its pixels, while a PaintJob paints them: whatever reads the
// pixels first (a draw, pixels()) waits for them, so a run that never draws never waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/ui_draw_list.h"
#include "platform/ui/raster.h"

namespace eng {

enum class TextureFormat { Rgba8, Alpha8 };

// The store currently in use; UiSystem replaces it when the store changes.
struct TextureLink {
  TextureStore* store = nullptr;
};

class PaintJob;

class Texture {
 public:
  // Makes the pixels again, the same each time: a bitmap of the texture's size (for an alpha
  // texture its bytes are one texel each).
  using Source = std::function<Bitmap()>;

  Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
  // An RGBA texture whose pixels `painting` makes (a bitmap of exactly this size).
  Texture(int width, int height, std::shared_ptr<PaintJob> painting, Source source = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const std::vector<uint8_t>& pixels() const {
    settle();
    return pixels_;
  }
  // Edit, then markDirty(): the store gets the new pixels at the next draw.
  std::vector<uint8_t>& editPixels() {
    settle();
    return pixels_;
  }
  void markDirty() { dirty_ = true; }
  // From now on the pixels may be let go once uploaded.
  void setSource(Source source) { source_ = std::move(source); }
  // A new size for a texture with a source: its pixels are made again at that size, the store
  // gets all of them at the next draw.
  void resize(int width, int height);
  // Alpha textures: writes `width` x `height` texels (packed) at (x, y), in the held pixels or,
  // once they are let go, into the store at the next draw; the source must make them too from
  // now on.
  void writeRegion(int x, int y, int width, int height, const uint8_t* texels);
  // Whether a draw now waits for no painter (see PaintJob::ready).
  bool ready() const;
  // Bytes of pixels held on the CPU side now.
  std::size_t heldBytes() const { return pixels_.size(); }

  // The id in the linked store, created or refreshed as needed; kWhiteTexture without a store.
  TextureId idFor(const std::shared_ptr<TextureLink>& link);

 private:
  int width_;
  int height_;
  TextureFormat format_;
  struct Region {
    int x, y, width, height;
    std::vector<uint8_t> texels;
  };
  void settle() const;  // takes the painted pixels over, waiting for them, or makes them again
  void adopt(Bitmap made) const;
  std::size_t bytesPerTexel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }

  mutable std::vector<uint8_t> pixels_;
  mutable std::shared_ptr<PaintJob> painting_;
  Source source_;
  mutable bool letGo_ = false;          // the pixels were dropped after an upload
  mutable std::vector<Region> unsent_;  // written since, for the store that has the rest
  TextureId id_ = kWhiteTexture;
  std::weak_ptr<TextureLink> link_;
  mutable bool dirty_ = false;
};

}  // namespace eng
