/*
 * Checks the shipped fruit records against the shop catalogue and the fruit colours built into the
 * code. The catalogue drives the loop: each id names a record file, whose fields are checked first
 * and whose themes are then compared with the fruit's skin colour. Colours are taken as points in
 * RGB space, and the distance between two of them stands for contrast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "catalogue.h"
#include "content/models/fruit_palette.h"

using content_test::AssetDir;
using content_test::ReadJson;

namespace {

::testing::AssertionResult IsColour(const nlohmann::json& c) {
  if (!c.is_array() || c.size() != 4) return ::testing::AssertionFailure() << c.dump() << " is not RGBA";
  for (const auto& v : c)
    if (!v.is_number() || v.get<float>() < 0.f || v.get<float>() > 1.f)
      return ::testing::AssertionFailure() << c.dump() << " has a channel outside 0..1";
  return ::testing::AssertionSuccess();
}

// Leaves alpha out, so distances compare the visible colour alone. The channels are read
// unchecked, so c must have passed IsColour first.
glm::vec3 Rgb(const nlohmann::json& c) { return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()}; }

}  // namespace

TEST(FruitAssets, EveryCatalogueFruitHasARecordWithThemes) {
  const auto shop = ReadJson(AssetDir() + "/ShopData.json");
  ASSERT_TRUE(shop.is_object());
  for (const auto& item : shop["fruits"]) {
    const std::string id = item["id"];
    SCOPED_TRACE(id);
    const auto rec = ReadJson(AssetDir() + "/Fruits/" + id + ".json");
    // A missing file reads as null and a malformed one as a discarded value; neither is an object,
    // so one check catches both.
    ASSERT_TRUE(rec.is_object()) << "missing or broken record";
    EXPECT_EQ(rec.value("name", ""), id);
    EXPECT_EQ(rec.value("sprite", ""), item["image"].get<std::string>());
    EXPECT_EQ(rec.value("basket", ""), "basket_" + id);
    // A missing field reads as 0 and fails like a bad value. The fields of the next loop may be
    // zero or negative, so there presence and type are checked instead.
    for (const char* field : {"objectSize", "rowDistance", "startScaleRadius", "baseScale", "slicerSize"})
      EXPECT_GT(rec.value(field, 0.f), 0.f) << field;
    for (const char* field : {"baseRotation", "randomAngle", "randomPosition", "randomSize", "minAmount", "radius"})
      EXPECT_TRUE(rec.contains(field) && rec[field].is_number()) << field;
    // Released, the ring must clear a pipe of the common radius 0.5 with room to spare.
    EXPECT_GT(rec.value("slicerSize", 0.f), 1.05f);

    const auto& themes = rec["themes"];
    ASSERT_TRUE(themes.is_array());
    EXPECT_GE(themes.size(), 3u);
    const glm::vec3 skin(Kelu::FruitColors(id).skin);
    for (const auto& t : themes) {
      const auto& bg = t["backgroundColor"];
      ASSERT_TRUE(IsColour(bg["bottom"]));
      ASSERT_TRUE(IsColour(bg["top"]));
      ASSERT_TRUE(IsColour(t["obstacleColor"]));
      ASSERT_TRUE(IsColour(t["slicerColor"]));
      // Bright backdrops that the fruit stands out from.
      for (const auto& end : {bg["bottom"], bg["top"]}) {
        const glm::vec3 c = Rgb(end);
        // The strongest channel stands for brightness, so a pure blue of (0, 0, 1) counts as
        // bright.
        EXPECT_GE(std::max({c.r, c.g, c.b}), 0.4f) << end.dump() << " is too dark";
        EXPECT_GE(glm::length(c - skin), 0.35f) << end.dump() << " hides the fruit";
      }
      // The obstacle must show against the backdrop behind it.
      const glm::vec3 mid = (Rgb(bg["bottom"]) + Rgb(bg["top"])) * 0.5f;
      // A shift of 0.2 in each of the three channels gives a distance of about 0.346 and just
      // fails.
      EXPECT_GE(glm::length(Rgb(t["obstacleColor"]) - mid), 0.35f) << t["obstacleColor"].dump();
    }
  }
}
