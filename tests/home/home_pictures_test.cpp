// The home screen's own pictures are painted beside the game: building the screen holds none of
// them painted, so the build itself did no painting.
#include "home_fixture.h"
#include "platform/ui/sprite.h"

namespace hometest {
namespace {

TEST_F(HomeTest, BuildingTheScreenLeavesItsPicturesToThePainters) {
  StartGame();
  for (const char* name : {"button", "shine", "badge", "gear", "cart", "bag", "star", "social"}) {
    const auto sprite = rt().resources().assetIfMade<eng::Sprite>(std::string("Generated/home-") + name);
    ASSERT_NE(sprite, nullptr) << name << " was not made by the build";
    EXPECT_EQ(sprite->texture().heldBytes(), 0u) << name << " was painted while the screen was built";
  }
}

}  // namespace
}  // namespace hometest
