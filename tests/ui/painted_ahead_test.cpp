// Pictures painted beside the game: a store that draws gets the painted pixels, and a store that
// only records sizes (headless) never waits for a painting.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/render/null_texture_store.h"
#include "platform/ui/paint_job.h"
#include "platform/ui/raster.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace {

using namespace eng;

// A store that keeps what it was handed.
class PixelStore final : public TextureStore {
 public:
  TextureId createRgba(int width, int height, const uint8_t* pixels) override {
    received.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return 7;
  }
  TextureId createAlpha(int, int, const uint8_t*) override { return 8; }
  void updateAlpha(TextureId, int, int, const uint8_t*) override {}
  void updateAlphaRegion(TextureId, int, int, int, int, const uint8_t*) override {}
  void destroy(TextureId) override {}
  glm::ivec2 size(TextureId) const override { return {2, 2}; }
  std::vector<uint8_t> received;
};

Bitmap Opaque(uint8_t red) {
  Bitmap b(2, 2);
  for (int i = 0; i < 4; ++i) {
    b.rgba[static_cast<std::size_t>(i) * 4] = red;
    b.rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
  }
  return b;
}

TEST(PaintedAhead, AStoreThatDrawsGetsThePaintedPixels) {
  auto sprite = Sprite::paintedAhead(2, 2, [] { return Opaque(200); });
  EXPECT_EQ(sprite->width(), 2);
  auto store = std::make_shared<PixelStore>();
  auto link = std::make_shared<TextureLink>(TextureLink{store.get()});
  EXPECT_EQ(sprite->texture().idFor(link), 7u);
  EXPECT_EQ(store->received, Opaque(200).rgba);
  EXPECT_EQ(sprite->texture().pixels(), Opaque(200).rgba);
}

TEST(PaintedAhead, AStoreOfSizesOnlyDoesNotWaitForThePainting) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto sprite = Sprite::paintedAhead(2, 2, [released] {
    released.wait();  // waiting for it here would never end
    return Opaque(90);
  });
  NullTextureStore store;
  auto link = std::make_shared<TextureLink>(TextureLink{&store});
  EXPECT_NE(sprite->texture().idFor(link), kWhiteTexture);
  EXPECT_EQ(store.size(sprite->texture().idFor(link)), glm::ivec2(2, 2));
  release.set_value();
  EXPECT_EQ(sprite->texture().pixels(), Opaque(90).rgba);
}

// A screen's worth of pictures is painted by a few painters (and the thread that takes one no
// painter has begun), not by a thread each: each painter keeps its own allocator arena and
// half-painted bitmap, so a thread per picture costs memory for every picture of the burst.
TEST(PaintedAhead, ABurstOfPicturesIsPaintedByAFewPainters) {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::mutex mutex;
  std::set<std::thread::id> painters;
  std::vector<std::shared_ptr<PaintJob>> jobs;
  for (int i = 0; i < 24; ++i)
    jobs.push_back(PaintJob::start([&, opened, i] {
      opened.wait();
      {
        std::lock_guard lock(mutex);
        painters.insert(std::this_thread::get_id());
      }
      return Opaque(static_cast<uint8_t>(i));
    }));
  open.set_value();
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(jobs[static_cast<std::size_t>(i)]->take().rgba, Opaque(static_cast<uint8_t>(i)).rgba);
  EXPECT_LE(painters.size(), 3u);
}

// A run that draws nothing never paints; a read of the pixels still gets them.
TEST(PaintedAhead, PaintedOnlyWhenTakenARunWithoutDrawingNeverPaints) {
  std::atomic<int> paintings{0};
  PaintJob::setPaintOnlyWhenTaken(true);
  auto sprite = Sprite::paintedAhead(2, 2, [&paintings] {
    ++paintings;
    return Opaque(30);
  });
  PaintJob::setPaintOnlyWhenTaken(false);
  NullTextureStore store;
  auto link = std::make_shared<TextureLink>(TextureLink{&store});
  sprite->texture().idFor(link);
  EXPECT_EQ(paintings.load(), 0);
  EXPECT_EQ(sprite->texture().pixels(), Opaque(30).rgba);
  EXPECT_EQ(paintings.load(), 1);
}

// The GPU keeps an uploaded picture; the CPU copy goes and a new store (a new GL context) gets
// the same pixels painted again. So for a picture painted beside the game and for one painted at
// once on this thread.
TEST(PaintedAhead, UploadedPixelsAreLetGoAndPaintedAgainForANewStore) {
  using Make = std::shared_ptr<Sprite> (*)(std::function<Bitmap()>);
  const struct {
    const char* name;
    Make make;
  } cases[] = {
      {"painted ahead", [](std::function<Bitmap()> paint) { return Sprite::paintedAhead(2, 2, std::move(paint)); }},
      {"painted now", [](std::function<Bitmap()> paint) { return Sprite::painted(std::move(paint)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> paintings{0};
    auto sprite = c.make([&paintings] {
      ++paintings;
      return Opaque(120);
    });
    Texture& texture = sprite->texture();
    auto first = std::make_shared<PixelStore>();
    auto firstLink = std::make_shared<TextureLink>(TextureLink{first.get()});
    EXPECT_EQ(texture.idFor(firstLink), 7u);
    EXPECT_EQ(texture.idFor(firstLink), 7u);
    EXPECT_EQ(first->received, Opaque(120).rgba);
    EXPECT_EQ(texture.heldBytes(), 0u);
    EXPECT_EQ(paintings.load(), 1);

    auto second = std::make_shared<PixelStore>();
    auto secondLink = std::make_shared<TextureLink>(TextureLink{second.get()});
    EXPECT_EQ(texture.idFor(secondLink), 7u);
    EXPECT_EQ(second->received, Opaque(120).rgba);
    EXPECT_EQ(texture.heldBytes(), 0u);
    EXPECT_EQ(texture.pixels(), Opaque(120).rgba);
    EXPECT_EQ(paintings.load(), 3);
  }
}

// Without a source to make them again (a video frame, a bitmap handed over) the pixels stay.
TEST(PaintedAhead, APictureWithoutASourceKeepsItsPixels) {
  auto sprite = Sprite::fromBitmap(Opaque(5));
  auto store = std::make_shared<PixelStore>();
  auto link = std::make_shared<TextureLink>(TextureLink{store.get()});
  sprite->texture().idFor(link);
  EXPECT_EQ(sprite->texture().heldBytes(), Opaque(5).rgba.size());
  EXPECT_EQ(sprite->texture().pixels(), Opaque(5).rgba);
}

}  // namespace

namespace {

// Whether a draw would wait: a picture queued for the painters is not ready until painted; one
// no painter was asked for (a run that draws nothing) is painted when taken, so it never waits.
TEST(PaintedAhead, ReadyOnlyOnceAPainterHasFinishedOrWhenNoPainterWasAsked) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto queued = Sprite::paintedAhead(2, 2, [released] {
    released.wait();
    return Opaque(60);
  });
  PaintJob::setPaintOnlyWhenTaken(true);
  auto whenTaken = Sprite::paintedAhead(2, 2, [] { return Opaque(61); });
  PaintJob::setPaintOnlyWhenTaken(false);

  EXPECT_FALSE(queued->ready());
  EXPECT_TRUE(whenTaken->ready());
  EXPECT_TRUE(Sprite::fromBitmap(Opaque(62))->ready());
  release.set_value();
  EXPECT_EQ(queued->texture().pixels(), Opaque(60).rgba);
  EXPECT_TRUE(queued->ready());
}

}  // namespace

namespace {

// A run on a virtual clock waits for the painters after each frame: once waited for, every
// picture queued before is painted, so the next frame finds them ready.
TEST(PaintedAhead, WaitingForThePaintersLeavesEveryQueuedPicturePainted) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int i = 0; i < 6; ++i)
    sprites.push_back(Sprite::paintedAhead(256, 256, [i] {
      Bitmap b(256, 256);
      for (std::size_t p = 0; p < b.rgba.size(); ++p)
        b.rgba[p] = static_cast<uint8_t>((p * 7 + static_cast<std::size_t>(i)) % 251);
      return b;
    }));
  PaintJob::waitForPainters();
  for (const auto& sprite : sprites) EXPECT_TRUE(sprite->ready());
}

}  // namespace
