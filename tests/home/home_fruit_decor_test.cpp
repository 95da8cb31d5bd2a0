// The fruit column behind the home screen's title: built from the level's fruit while the screen
// is up, drawn only by its own camera, and gone once the level plays.
#include <gtest/gtest.h>

#include "gameplay/fruit.h"
#include "gameplay/fruit_set.h"
#include "home_fixture.h"
#include "platform/host/egl/offscreen_context.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "screens/home/home_fruit_decor.h"

namespace hometest {
namespace {

class HomeFruitDecorTest : public HomeTest {
 public:
  Kelu::HomeFruitDecor* Decor() const {
    return home ? home->gameObject().getComponent<Kelu::HomeFruitDecor>() : nullptr;
  }
};

// Every renderer under `node`, with the layer of its object.
void Renderers(eng::Object& node, std::vector<eng::MeshRenderer*>& out) {
  if (auto* r = node.getComponent<eng::MeshRenderer>()) out.push_back(r);
  for (int i = 0; i < node.childCount(); ++i) Renderers(*node.child(i), out);
}

TEST_F(HomeFruitDecorTest, TheLevelsFruitTurnsOnItsOwnStageWhileTheScreenIsUp) {
  StartGame();
  Kelu::HomeFruitDecor* decor = Decor();
  ASSERT_NE(decor, nullptr);
  eng::Object* column = decor->Column();
  ASSERT_NE(column, nullptr);
  ASSERT_TRUE(decor->stage->activeInHierarchy());
  auto* set = column->getComponent<Kelu::FruitSet>();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->template_, gameplay->FruitAsset()->decoration);
  EXPECT_EQ(column->childCount(), set->numberRows * set->numberObjectsPerRound);
  EXPECT_LE(column->childCount(), 300) << "a modest column";
  EXPECT_FLOAT_EQ(column->transform().localScale().x, 1.f) << "grown with the screen's fade";

  // Only the stage's camera draws the column; the play field's camera never does.
  std::vector<eng::MeshRenderer*> renderers;
  Renderers(*column, renderers);
  ASSERT_EQ(static_cast<int>(renderers.size()), column->childCount());
  const eng::Camera* stageCamera = decor->stage->findChild("Camera")->getComponent<eng::Camera>();
  for (const eng::MeshRenderer* r : renderers) {
    EXPECT_TRUE(stageCamera->drawsLayer(r->gameObject().layer()));
    EXPECT_FALSE(gameplay->GetCamera()->drawsLayer(r->gameObject().layer()));
  }
  const float before = column->transform().eulerAngles().y;
  run(10);
  EXPECT_NE(column->transform().eulerAngles().y, before) << "turning";
}

TEST_F(HomeFruitDecorTest, NothingOfItStaysOnceTheLevelPlays) {
  StartGame();
  const eng::Ref<eng::Object> column = Decor()->Column();
  ASSERT_TRUE(column);
  tap({540.f, 960.f});
  settle();
  ASSERT_TRUE(parked(home));
  EXPECT_FALSE(column) << "destroyed";
  EXPECT_FALSE(Decor()->stage->activeInHierarchy());
}

// The home screen drawn for real, as on a phone: the ring and the screen's many pictures and
// labels fit the frame's budget of draw calls.
class HomeDrawnTest : public HomeFruitDecorTest {
 protected:
  void TearDown() override {
    engine.attachRenderer(nullptr);  // the renderer goes while its context lives
    context.reset();
  }
  std::unique_ptr<eng::OffscreenContext> context;
};

TEST_F(HomeDrawnTest, TheScreenAndItsTurningRingTakeFewDrawCalls) {
  std::string why;
  context = eng::OffscreenContext::create(1080, 1920, &why);
  if (!context) GTEST_SKIP() << "No offscreen GL ES 3 context: " << why;
  auto renderer = eng::Renderer::create({context->framebuffer(), 1080, 1920}, {}, &why);
  ASSERT_NE(renderer, nullptr) << why;
  engine.attachRenderer(std::move(renderer));
  StartGame();
  run(10);
  const eng::FrameStats& stats = engine.renderer()->stats();
  ASSERT_GT(stats.meshRenderers, Decor()->Column()->childCount()) << "the ring and the play field are drawn";
  EXPECT_LE(stats.drawCalls, 15);
  EXPECT_LE(stats.uiBatches, 6) << "pictures share the atlas, labels the font";
}

}  // namespace
}  // namespace hometest
