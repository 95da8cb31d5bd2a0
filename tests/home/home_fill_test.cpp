// What the home screen's interface costs to fill: a software rasteriser shades every pixel of
// every layer, so the pixels its triangles cover (overlaps counted each time) stay well under
// the screen's own once the screen is fully in.
#include "home_fixture.h"
#include "support/covered_pixels.h"

namespace hometest {
namespace {

TEST_F(HomeTest, TheFadedInScreenCoversLessThanTwoThirdsOfTheWindowInPixels) {
  StartGame();
  run(20);  // past the entrance
  ASSERT_TRUE(home->gameObject().activeInHierarchy());
  const double window = 1080.0 * 1920.0;
  // The title, the hint, the ribbon, five round buttons with badges, the labels and the coin panel.
  const double covered = CoveredPixels(engine.ui().drawList()) / window;
  EXPECT_LT(covered, 0.67) << covered << " windows";
}

}  // namespace
}  // namespace hometest
