// The promotion tile with the promotion switched on: it shows the prepared video with the item's
// texts at the configured size, reports the showing and the tap, and opens the store page.
#include "promo_fixture.h"

#include "content/ui_kit.h"
#include "data/config.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/video/video_player.h"
#include "screens/complete/mini_xpromo_view.h"
#include "services/analytics.h"

namespace promotest {
namespace {

using Kelu::MiniXPromoView;

// Builds the tile by hand, as a node on a canvas with its image and texts, and drives it together
// with the manager from the base fixture. The manager finds and prepares the video; the tile takes
// the item and the picture from it, logs to the analytics and opens links through the recording
// device. The test follows that order: search, prepare, play, tap, stop.
class TileTest : public PromoTest {
 protected:
  // The base constructor has already booted the world these nodes are made in. Calling Fresh in a
  // test would end that world and leave tile pointing to an object of the old one.
  TileTest() {
    namespace ui = Kelu::ui;
    eng::Object* canvas = &ui::MakeCanvas(nullptr, "Canvas", 0)->gameObject();
    eng::Object* node = ui::MakeNode(canvas, "MiniXPromoView", ui::kBottom, {0.f, 360.f}, {584.f, 660.f});
    tile = node->addComponent<MiniXPromoView>();
    tile->popup = &eng::RectNode::of(*node);
    tile->rawImage = ui::MakeImage(node, "Video", nullptr, ui::kWhite, ui::kTop, {0.f, 0.f}, {544.f, 340.f});
    tile->title = ui::MakeText(node, "Title", "", 56.f, ui::kInk, ui::kBottom, {0.f, 0.f}, {544.f, 80.f});
    tile->incentiveText = ui::MakeText(node, "Incentive", "", 40.f, ui::kInk, ui::kBottom, {0.f, 0.f}, {544.f, 80.f});
  }

  // The logged events as "name k=v", oldest first (the analytics services are not ready here).
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : Kelu::Analytics::Instance()->primaryEvents) {
      std::string line = e.name;
      // An event may carry no parameters at all; its line is then the name alone.
      if (e.parameters)
        for (const auto& p : *e.parameters) line += " " + p.name + "=" + p.value;
      names.push_back(line);
    }
    return names;
  }

  MiniXPromoView* tile = nullptr;
};

TEST_F(TileTest, TheTileShowsOnlyAPreparedVideoAndReportsItsShowingAndTap) {
  EXPECT_FALSE(tile->gameObject().activeSelf()) << "the tile hides itself when it is created";
  server.route("/orchard.mp4", {200, "clip"});
  manager->Init(Serve({{"orchard", "orchard.mp4", "/orchard.mp4"}}), 2);
  Settle();
  ASSERT_EQ(Showable(), "orchard");

  // Nothing prepared yet: hidden, nothing logged, a tap opens nothing.
  EXPECT_FALSE(tile->Play());
  EXPECT_FALSE(tile->gameObject().activeSelf());
  // The search has found an item, but PrepareVideo has not been called, so even a direct tap must
  // do nothing.
  tile->Click();
  EXPECT_TRUE(device->urls.empty());
  EXPECT_TRUE(Events().empty());

  Kelu::Config* config = Kelu::Config::Instance();
  // The node was made 584 by 660, so a popup of 500 by 600 can only have its size from these
  // settings.
  config->MiniXPromoWidth = 500;
  config->MiniXPromoHeight = 600;
  manager->PrepareVideo();
  ASSERT_TRUE(manager->VideoPrepared());
  EXPECT_EQ(manager->VideoPlayer()->source(), Cache() / "orchard.mp4");
  ASSERT_TRUE(tile->Play());
  EXPECT_TRUE(tile->gameObject().activeSelf());
  EXPECT_TRUE(tile->Playing());
  EXPECT_EQ(tile->title->text(), "Play orchard");
  EXPECT_EQ(tile->incentiveText->text(), "Free coins in orchard");
  EXPECT_EQ(tile->popup->sizeDelta(), glm::vec2(500.f, 600.f));
  ASSERT_NE(tile->rawImage->sprite(), nullptr);
  // The image shares the player's own texture, so new video frames need no copying into the tile.
  EXPECT_EQ(tile->rawImage->sprite()->sharedTexture(), manager->VideoPlayer()->texture());
  EXPECT_EQ(Events(), std::vector<std::string>{"mini_cross_show id=orchard"});

  tile->Click();
  EXPECT_EQ(device->urls, std::vector<std::string>{"https://store.example/orchard"});
  // The tap adds one event and does not log the showing again.
  EXPECT_EQ(Events(), (std::vector<std::string>{"mini_cross_show id=orchard", "mini_cross_clicked id=orchard"}));

  tile->Stop();
  // The player belongs to the manager, yet stopping the tile stops it too.
  EXPECT_FALSE(manager->VideoPlayer()->isPlaying());
  EXPECT_FALSE(tile->Playing());
}

}  // namespace
}  // namespace promotest
