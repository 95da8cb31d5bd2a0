/*
 * Checks the geometry, colours and order of what image components put into the UI draw list. Each
 * test builds a small canvas tree, sets image properties, runs a refresh or whole frames, and then
 * measures the resulting vertices and indices. Expected positions are in screen pixels with y
 * upwards, worked out from a node's centre and size on the 1080 x 1920 screen. Changes to a
 * component show up in the list only after the next refresh or frame, so the tests run one before
 * measuring again.
 */
#include <gtest/gtest.h>

#include "platform/ui/group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/sprite_factory.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Box;
using uitest::UiTest;

namespace {

// One sweep and what it should cover. The area and the bounding box are both needed, as different
// sweeps can share a box.
struct RadialCase {
  const char* name;
  float amount;
  FillOrigin origin;
  bool clockwise;
  float areaFraction;
  glm::vec2 boxMin, boxMax;  // normalized over the image
};

// Boxes have y upwards, so {.5, .5} to {1, 1} is the upper right quadrant. An eighth from the top
// ends exactly at the corner: its triangle (.5, .5), (.5, 1), (1, 1) has the quarter's box but
// half its area.
const RadialCase kRadialCases[] = {
    {"quarter_from_top_clockwise", 0.25f, FillOrigin::Default, true, 0.25f, {.5f, .5f}, {1, 1}},
    {"quarter_from_top_counter_clockwise", 0.25f, FillOrigin::Top, false, 0.25f, {0, .5f}, {.5f, 1}},
    {"quarter_from_bottom", 0.25f, FillOrigin::Bottom, true, 0.25f, {0, 0}, {.5f, .5f}},
    {"quarter_from_right", 0.25f, FillOrigin::Right, true, 0.25f, {.5f, 0}, {1, .5f}},
    {"eighth_reaches_the_corner", 0.125f, FillOrigin::Top, true, 0.125f, {.5f, .5f}, {1, 1}},
    {"half", 0.5f, FillOrigin::Top, true, 0.5f, {.5f, 0}, {1, 1}},
    {"three_quarters", 0.75f, FillOrigin::Top, true, 0.75f, {0, 0}, {1, 1}},
    {"full", 1.f, FillOrigin::Top, true, 1.f, {0, 0}, {1, 1}},
};

class RadialFill : public UiTest, public ::testing::WithParamInterface<RadialCase> {};

}  // namespace

TEST_P(RadialFill, CoversTheSweptShareOfTheImage) {
  const RadialCase& c = GetParam();
  Object* canvas = makeCanvas();
  // Wider than high: the sweep is measured in image space, so a quarter is still one quadrant.
  Object* ring = makeNode(canvas, "ring", {0, 0}, {400, 200});
  auto* image = ring->addComponent<UiImage>();
  image->setSprite(sprite_factory::circle(64));
  // No fill method is set, so this relies on the radial sweep being the default.
  image->setType(ImageType::Filled);
  image->setFillOrigin(c.origin);
  image->setFillClockwise(c.clockwise);
  image->setFillAmount(c.amount);
  ui.refresh();

  const UiDrawList& list = ui.drawList();
  // The lower left corner of a 400 x 200 node centred on the screen: 540 - 200 = 340 and 960 - 100
  // = 860.
  const glm::vec2 lo{340, 860}, size{400, 200};
  EXPECT_NEAR(uitest::triangleArea(list), c.areaFraction * size.x * size.y, 1.0);
  const Box box = uitest::vertexBox(list);
  EXPECT_NEAR(box.min.x, lo.x + c.boxMin.x * size.x, 1e-2f);
  EXPECT_NEAR(box.min.y, lo.y + c.boxMin.y * size.y, 1e-2f);
  EXPECT_NEAR(box.max.x, lo.x + c.boxMax.x * size.x, 1e-2f);
  EXPECT_NEAR(box.max.y, lo.y + c.boxMax.y * size.y, 1e-2f);
  // Texture coordinates follow the positions (v runs downwards).
  for (const UiVertex& v : list.vertices) {
    // Position as a fraction of the image. It equals u directly because the sprite spans the whole
    // texture.
    const glm::vec2 n = (v.position - lo) / size;
    EXPECT_NEAR(v.uv.x, n.x, 1e-4f);
    EXPECT_NEAR(v.uv.y, 1.f - n.y, 1e-4f);
  }
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RadialFill, ::testing::ValuesIn(kRadialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, EmptyFillDrawsNothingAndAmountsAreClamped) {
  Object* canvas = makeCanvas();
  auto* image = makeNode(canvas, "ring", {0, 0}, {100, 100})->addComponent<UiImage>();
  image->setType(ImageType::Filled);
  // Below the range the amount becomes 0, which emits no indices at all; above it, 3 becomes 1.
  image->setFillAmount(-0.5f);
  EXPECT_EQ(image->fillAmount(), 0.f);
  ui.refresh();
  EXPECT_TRUE(ui.drawList().indices.empty());
  image->setFillAmount(3.f);
  EXPECT_EQ(image->fillAmount(), 1.f);
}

TEST_F(UiTest, LinearFillsKeepTheOriginSide) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    glm::vec2 min, max;  // normalized
  };
  // The amount is measured from the origin side: 0.3 from the right covers x from 0.7 to 1, and
  // 0.6 from the top covers y from 0.4 to 1.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Default, 0.3f, {0, 0}, {.3f, 1}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.3f, {.7f, 0}, {1, 1}},
      {FillMethod::Vertical, FillOrigin::Default, 0.6f, {0, 0}, {1, .6f}},
      {FillMethod::Vertical, FillOrigin::Top, 0.6f, {0, .4f}, {1, 1}},
  };
  Object* canvas = makeCanvas();
  auto* image = makeNode(canvas, "bar", {0, 0}, {500, 100})->addComponent<UiImage>();
  image->setType(ImageType::Filled);
  const glm::vec2 lo{290, 910}, size{500, 100};
  for (const Case& c : cases) {
    // One image serves all cases, so each pass sets method, origin and amount to leave nothing
    // over from the case before.
    image->setFillMethod(c.method);
    image->setFillOrigin(c.origin);
    image->setFillAmount(c.amount);
    ui.refresh();
    const Box box = uitest::vertexBox(ui.drawList());
    EXPECT_NEAR(box.min.x, lo.x + c.min.x * size.x, 1e-2f);
    EXPECT_NEAR(box.min.y, lo.y + c.min.y * size.y, 1e-2f);
    EXPECT_NEAR(box.max.x, lo.x + c.max.x * size.x, 1e-2f);
    EXPECT_NEAR(box.max.y, lo.y + c.max.y * size.y, 1e-2f);
    // The texture is cropped, not squeezed: u matches the filled fraction.
    for (const UiVertex& v : ui.drawList().vertices) EXPECT_NEAR(v.uv.x, (v.position.x - lo.x) / size.x, 1e-4f);
  }
}

TEST_F(UiTest, SlicedImageKeepsCornersAtSpriteSize) {
  Object* canvas = makeCanvas();
  auto sprite = sprite_factory::roundedRect(64, 64, 20.f, glm::vec4(1.f));
  ASSERT_TRUE(sprite->hasBorder());
  const float border = sprite->border().x;
  auto* image = makeNode(canvas, "panel", {0, 0}, {400, 100})->addComponent<UiImage>();
  image->setSprite(sprite);
  image->setType(ImageType::Sliced);
  ui.refresh();

  const UiDrawList& list = ui.drawList();
  // A grid of 3 x 3 cells with two triangles each.
  ASSERT_EQ(list.indices.size(), 9u * 6u);
  EXPECT_NEAR(uitest::triangleArea(list), 400.0 * 100.0, 0.5);
  // First cell: the bottom-left corner, drawn at the border's size with the sprite's corner texels.
  const Box corner = uitest::vertexBox(list, 0, 6);
  EXPECT_NEAR(corner.max.x - corner.min.x, border, 1e-3f);
  EXPECT_NEAR(corner.max.y - corner.min.y, border, 1e-3f);
  EXPECT_NEAR(corner.min.x, 340.f, 1e-3f);
  EXPECT_NEAR(corner.min.y, 910.f, 1e-3f);
  // The third index of a cell is its upper right vertex, so this check depends on the order in
  // which a cell's corners are emitted.
  const UiVertex& topRightOfCorner = list.vertices[list.indices[2]];
  EXPECT_NEAR(topRightOfCorner.uv.x, border / 64.f, 1e-4f);
  EXPECT_NEAR(topRightOfCorner.uv.y, 1.f - border / 64.f, 1e-4f);

  // Narrower than both borders: the corners shrink to meet, nothing overlaps.
  RectNode::of(image->gameObject()).setSizeDelta({20, 100});
  ui.refresh();
  // triangleArea counts overlaps twice, so corners that crossed would give more than 2000.
  EXPECT_NEAR(uitest::triangleArea(ui.drawList()), 20.0 * 100.0, 0.5);
}

TEST_F(UiTest, PreserveAspectFitsSpriteInsideRect) {
  Object* canvas = makeCanvas();
  // The scale is the smaller of 256 / 512 and 256 / 1024, so 0.25 gives 128 x 256, centred in the
  // square.
  auto tall = Sprite::fromBitmap(Bitmap(512, 1024));
  auto* image = makeNode(canvas, "item", {0, 0}, {256, 256})->addComponent<UiImage>();
  image->setSprite(tall);
  image->setPreserveAspect(true);
  ui.refresh();
  Box box = uitest::vertexBox(ui.drawList());
  EXPECT_NEAR(box.max.x - box.min.x, 128.f, 1e-3f);
  EXPECT_NEAR(box.max.y - box.min.y, 256.f, 1e-3f);
  EXPECT_NEAR(box.center().x, 540.f, 1e-3f);

  // Replaces the 256 x 256 rectangle with the sprite's own pixel size.
  image->setNativeSize();
  EXPECT_EQ(RectNode::of(image->gameObject()).sizeDelta(), glm::vec2(512, 1024));
}

TEST_F(UiTest, GroupOpacityMultipliesDescendantsAndZeroHidesThem) {
  Object* canvas = makeCanvas();
  Object* outer = makeNode(canvas, "outer", {0, 0}, {500, 500});
  auto* outerGroup = outer->addComponent<Group>();
  outerGroup->setAlpha(0.5f);
  Object* inner = makeNode(outer, "inner", {0, 0}, {400, 400});
  inner->addComponent<Group>()->setAlpha(0.5f);
  auto* image = makeNode(inner, "dot", {0, 0}, {100, 100})->addComponent<UiImage>();
  image->setColor({1.f, 0.5f, 0.25f, 0.8f});
  ui.refresh();
  ASSERT_EQ(ui.drawList().vertices.size(), 4u);
  for (const UiVertex& v : ui.drawList().vertices) {
    // Both groups apply: 0.5 * 0.5 * 0.8 = 0.2. Only alpha is scaled; green keeps its 0.5.
    EXPECT_FLOAT_EQ(v.color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(v.color.g, 0.5f);
  }
  outerGroup->setAlpha(0.f);
  ui.refresh();
  // At zero opacity the image is left out of the list rather than drawn transparent.
  EXPECT_TRUE(ui.drawList().vertices.empty());
}

TEST_F(UiTest, DrawOrderFollowsCanvasOrderThenSiblings) {
  // Created front canvas first: sort order, not creation, decides.
  Object* front = makeCanvas("front", 10);
  Object* back = makeCanvas("back", 0);
  // Gives each image its own red value, which then identifies its quad in the draw list.
  auto color = [&](Object* parent, const char* name, float red) {
    makeNode(parent, name, {0, 0}, {10, 10})->addComponent<UiImage>()->setColor({red, 0, 0, 1});
  };
  color(front, "f1", 0.3f);
  color(front, "f2", 0.4f);
  color(back, "b1", 0.1f);
  color(back, "b2", 0.2f);
  ui.refresh();
  const auto& v = ui.drawList().vertices;
  ASSERT_EQ(v.size(), 16u);
  // Each quad has four vertices, so i * 4 is the first one of the i-th image drawn.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i * 4].color.r, 0.1f * static_cast<float>(i + 1)) << i;

  // Moving a child to the front of its siblings draws it first.
  front->child(1)->setSiblingIndex(0);
  // Order 20 puts this canvas above the other one's 10, so its images now come last, while f2
  // precedes f1 after the sibling move.
  back->getComponent<Canvas>()->setSortOrder(20);
  ui.refresh();
  const auto& after = ui.drawList().vertices;
  const float expected[] = {0.4f, 0.3f, 0.1f, 0.2f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(after[i * 4].color.r, expected[i]) << i;
}

TEST_F(UiTest, DrawListVersionChangesOnlyWithContent) {
  Object* canvas = makeCanvas();
  auto* image = makeNode(canvas, "dot", {0, 0}, {100, 100})->addComponent<UiImage>();
  frames();
  // The renderer keeps this pointer between frames.
  const UiDrawList* overlay = &ui.drawList();
  const uint64_t v = ui.drawListVersion();
  frames(3);
  // Three frames without a change leave the version alone, so a reader can compare it to skip
  // unchanged content.
  EXPECT_EQ(ui.drawListVersion(), v);
  image->setAlpha(0.5f);
  frames();
  // One changed frame raises the version by exactly one.
  EXPECT_EQ(ui.drawListVersion(), v + 1);
  ASSERT_EQ(overlay->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(overlay->vertices[0].color.a, 0.5f);
  image->setEnabled(false);
  frames();
  // Read through the pointer taken at the start: the list is updated in place, so its address has
  // to stay the same.
  EXPECT_TRUE(overlay->vertices.empty());
  EXPECT_EQ(&ui.drawList(), overlay);
}
