// What the home screen's interface costs to fill: a software rasteriser shades every pixel of
// every layer, so the pixels its triangles cover (overlaps counted each time) stay well under
// the screen's own once the screen is fully in.
#include <cmath>

#include "home_fixture.h"
#include "platform/render/ui_draw_list.h"

namespace hometest {
namespace {

// Pixels the list's triangles cover, layer over layer.
double CoveredPixels(const eng::UiDrawList& list) {
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  return area;
}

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
