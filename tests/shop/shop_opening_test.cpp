// A shop opens without waiting for its pictures: with the painters held busy the fruit shop's
// frames still run, no picture is painted on the game's thread, and each cell shows its picture
// in the frame after its painting is done.
#include <future>
#include <memory>
#include <vector>

#include "platform/ui/paint_job.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "shop/item_resources.h"
#include "shop_fixture.h"

namespace shoptest {
namespace {

// A store that draws: handed pixels, so a draw of an unpainted picture would wait for it.
class DrawingStore final : public eng::TextureStore {
 public:
  eng::TextureId createRgba(int, int, const uint8_t*) override { return next_++; }
  eng::TextureId createAlpha(int, int, const uint8_t*) override { return next_++; }
  void updateAlpha(eng::TextureId, int, int, const uint8_t*) override {}
  void updateAlphaRegion(eng::TextureId, int, int, int, int, const uint8_t*) override {}
  void destroy(eng::TextureId) override {}
  glm::ivec2 size(eng::TextureId) const override { return {1, 1}; }

 private:
  eng::TextureId next_ = 100;
};

// Keeps every painter busy until released (at the latest when it goes), so pictures queued
// meanwhile wait behind it.
class BusyPainters {
 public:
  BusyPainters() {
    for (int i = 0; i < 2; ++i)  // there are two painters at most
      jobs_.push_back(eng::PaintJob::start([held = held_] {
        held.wait();
        return eng::Bitmap(1, 1);
      }));
  }
  ~BusyPainters() { release(); }
  void release() {
    if (released_) return;
    released_ = true;
    release_.set_value();
    for (auto& job : jobs_) job->take();
  }

 private:
  std::promise<void> release_;
  std::shared_future<void> held_ = release_.get_future().share();
  std::vector<std::shared_ptr<eng::PaintJob>> jobs_;
  bool released_ = false;
};

class ShopOpeningTest : public ShopScreenTest {
 protected:
  ShopOpeningTest() { eng::UiSystem::currentOrNull()->setTextureStore(&store); }
  ~ShopOpeningTest() override { eng::UiSystem::currentOrNull()->setTextureStore(nullptr); }

  static std::shared_ptr<eng::Sprite> Picture(const ShopItemView& view) {
    return eng::Sprite::load(Kelu::ItemResources::Sprite(view.data->image));
  }
  static bool ShowsPicture(const ShopItemView& view) {
    const eng::UiImage* image = view.image.get();
    return image && image->enabled() && image->sprite() && image->sprite() == Picture(view);
  }

  DrawingStore store;
};

TEST_F(ShopOpeningTest, TheFruitShopOpensWhileItsPicturesArePaintedAndShowsEachOnceDone) {
  // Pictures the level already drew are painted; the test is about the ones the shop asks for.
  std::vector<bool> madeBefore;
  for (const auto& fruit : Kelu::ShopManager::Instance()->Fruits())
    madeBefore.push_back(rt().resources().assetIfMade<eng::Sprite>(Kelu::ItemResources::Sprite(fruit.image)) !=
                         nullptr);

  BusyPainters busy;
  UIShop* shop = OpenFruits();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(Shown(SceneID::FruitShop));
  ASSERT_EQ(shop->itemViews.size(), madeBefore.size());
  Frames(3);

  std::vector<ShopItemView*> waiting;
  for (std::size_t i = 0; i < madeBefore.size(); ++i) {
    ShopItemView& view = *shop->itemViews[i];
    SCOPED_TRACE(view.data->id);
    ASSERT_TRUE(view.whole && view.whole->gameObject().activeInHierarchy()) << "the cell's card is up";
    if (madeBefore[i]) continue;
    EXPECT_FALSE(Picture(view)->ready()) << "painted on the game's thread while the shop opened";
    EXPECT_FALSE(ShowsPicture(view)) << "shown before it was painted";
    waiting.push_back(&view);
  }
  ASSERT_FALSE(waiting.empty()) << "every fruit picture was painted before the shop opened";

  busy.release();
  for (ShopItemView* view : waiting) {
    SCOPED_TRACE(view->data->id);
    Picture(*view)->texture().pixels();  // waits for the painter (or paints it), as a painter finishing would
    ASSERT_TRUE(Picture(*view)->ready());
  }
  Frame();
  for (ShopItemView* view : waiting) EXPECT_TRUE(ShowsPicture(*view)) << view->data->id;
}

}  // namespace
}  // namespace shoptest
