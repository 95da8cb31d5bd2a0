/*
 * Judges generated icons by their pixels instead of by stored pictures. One helper decides whether
 * a single bitmap can pass as an icon, another measures how far two bitmaps differ, and a third
 * applies that measure to the pairs of a set. The ids come from the shop data, so a newly sold
 * item is drawn and compared without a change here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "catalogue.h"
#include "content/icons/icons.h"
#include "content/models/slicer_shapes.h"

using namespace Kelu;

namespace {

// The positions 0 and 1 are the first and the last pixel, hence the - 1. Fractions are cut off: at
// a width of 96, u = 0.5 gives 47.5 and reads column 47.
float Alpha(const eng::Bitmap& b, float u, float v) {
  return b
      .pixel(static_cast<int>(u * static_cast<float>(b.width - 1)),
             static_cast<int>(v * static_cast<float>(b.height - 1)))
      .a;
}

// A picture: the right size, clear corners, something solid in it and soft (anti-aliased) edges.
::testing::AssertionResult LooksLikeAnIcon(const eng::Bitmap& b, int size) {
  if (b.width != size || b.height != size)
    return ::testing::AssertionFailure() << "size " << b.width << "x" << b.height;
  for (auto [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}})
    if (Alpha(b, u, v) > 0.f) return ::testing::AssertionFailure() << "corner " << u << "," << v << " is painted";
  int solid = 0, soft = 0;
  // A pixel takes four bytes with alpha last, so starting at 3 and stepping by 4 visits the alpha
  // bytes alone.
  for (std::size_t i = 3; i < b.rgba.size(); i += 4) {
    solid += b.rgba[i] == 255;
    soft += b.rgba[i] > 0 && b.rgba[i] < 255;
  }
  const float area = static_cast<float>(size * size);
  // At 64 pixels a side the area is 4096, so at least 615 pixels must be fully opaque.
  if (static_cast<float>(solid) < area * 0.15f) return ::testing::AssertionFailure() << "almost empty";
  if (soft == 0) return ::testing::AssertionFailure() << "hard, aliased edges";
  return ::testing::AssertionSuccess();
}

// Share of pixels whose coverage differs clearly between two pictures.
float Difference(const eng::Bitmap& a, const eng::Bitmap& b) {
  int differ = 0;
  // The offsets of a are used for b as well, so both pictures must have the same size.
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    // The largest channel difference decides, and small ones up to 40 of 255 are ignored, so
    // slight shading does not count as another picture.
    differ += d > 40;
  }
  return static_cast<float>(differ) / static_cast<float>(a.rgba.size() / 4);
}

// Each picture is drawn once and each pair compared once, as b starts behind a: eight ids give 28
// comparisons.
void ExpectAllDifferent(const std::vector<std::string>& ids, const std::function<eng::Bitmap(const std::string&)>& draw,
                        float atLeast) {
  std::vector<eng::Bitmap> pictures;
  for (const std::string& id : ids) pictures.push_back(draw(id));
  for (std::size_t a = 0; a < ids.size(); ++a)
    for (std::size_t b = a + 1; b < ids.size(); ++b)
      EXPECT_GT(Difference(pictures[a], pictures[b]), atLeast) << ids[a] << " looks like " << ids[b];
}

}  // namespace

TEST(Icons, EveryCatalogueFruitHasItsOwnPictureAndBasket) {
  const auto ids = content_test::FruitIds();
  // An unreadable catalogue gives an empty list, with which the loops below would pass without
  // drawing anything.
  ASSERT_FALSE(ids.empty());
  // The picture for an unknown id is itself a proper icon, so looking like an icon is not enough;
  // only the distance from this one shows that a fruit has its own drawing.
  const eng::Bitmap unknown = FruitIcon("no-such-fruit", 64);
  EXPECT_TRUE(LooksLikeAnIcon(unknown, 64));
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const eng::Bitmap fruit = FruitIcon(id, 64);
    EXPECT_TRUE(LooksLikeAnIcon(fruit, 64));
    EXPECT_GT(Difference(fruit, unknown), 0.05f);
    EXPECT_TRUE(LooksLikeAnIcon(BasketIcon(id, 64), 64));
  }
  ExpectAllDifferent(
      ids, [](const std::string& id) { return FruitIcon(id, 64); }, 0.05f);
  // Baskets may resemble each other more than fruits do: 0.02 of 4096 pixels asks for 82 differing
  // ones, against 205 for the fruits.
  ExpectAllDifferent(
      ids, [](const std::string& id) { return BasketIcon(id, 64); }, 0.02f);
}

TEST(Icons, SlicerPicturesAreRingsWithDifferentOutlines) {
  const auto ids = content_test::SkinIds();
  ASSERT_FALSE(ids.empty());
  // Where the band lies in the picture: the inner edge maps to this far from the centre.
  const float band = 0.5f * (kSlicerInnerRadius + 0.02f) / kSlicerMaxRadius * 0.94f;
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const eng::Bitmap b = SlicerIcon(id, 96);
    EXPECT_TRUE(LooksLikeAnIcon(b, 96));
    EXPECT_EQ(Alpha(b, 0.5f, 0.5f), 0.f) << "the middle must stay open";
    EXPECT_EQ(Alpha(b, 0.5f + band, 0.5f), 1.f) << "no band to the right";
    EXPECT_EQ(Alpha(b, 0.5f, 0.5f - band), 1.f) << "no band at the top";
  }
  ExpectAllDifferent(
      ids, [](const std::string& id) { return SlicerIcon(id, 96); }, 0.02f);
}

TEST(Icons, BadgesAreFilledPicturesAtAnySize) {
  // 129 is odd, so there one pixel lies exactly in the centre, unlike at 24 and 64.
  for (int size : {24, 64, 129}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(LooksLikeAnIcon(CoinIcon(size), size));
    EXPECT_TRUE(LooksLikeAnIcon(LockIcon(size), size));
    EXPECT_TRUE(LooksLikeAnIcon(VideoIcon(size), size));
    EXPECT_TRUE(LooksLikeAnIcon(HandIcon(size), size));
  }
  // The play badge shows a white triangle in the middle.
  const eng::Bitmap video = VideoIcon(64);
  const glm::vec4 middle = video.pixel(34, 32);
  // The smallest channel is tested because a strong colour can have one or two high channels,
  // while white needs all three.
  EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 0.9f);
}
