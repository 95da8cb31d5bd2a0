/*
 * Checks the arithmetic that turns anchors, pivots, sizes and canvas scale into rectangles on the
 * screen. The two parameterised suites feed tables of inputs and hand-computed results through one
 * body, and the single tests cover moves made through the Transform, rotation and scale, parents
 * without a RectNode, and the source of the screen size. Layout is set through RectNode or the
 * Transform and mostly read back through screenRect(), in pixels with y growing upwards. The
 * fixture tests expect a 1080 x 1920 screen at scale 1 unless they set another size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Compares the minimum corner and the size, each component within tol. Cases that go through a
// scale or a rotation pass a wider tol for the extra float rounding.
void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 size, float tol = 1e-3f) {
  EXPECT_NEAR(r.min.x, min.x, tol);
  EXPECT_NEAR(r.min.y, min.y, tol);
  EXPECT_NEAR(r.size.x, size.x, tol);
  EXPECT_NEAR(r.size.y, size.y, tol);
}

// The size is the parent's span between the anchors plus sizeDelta. The pivot lands at the point
// that lies the pivot's fraction of the way between the anchors, plus anchoredPosition. For
// stretched_top_left_pivot the size is 1000 - 200 by 800 - 100, the pivot is at (40 + 50, 1360 -
// 25) = (90, 1335), and the minimum is 700 below that, at (90, 635).
struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  glm::vec2 screenMin, screenSize;
};

// Parent: 1000 x 800 centred on a 1080 x 1920 screen, so it spans x 40..1040 and y 560..1360.
const AnchorCase kAnchorCases[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910}, {200, 100}},
    {"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 580}, {100, 50}},
    {"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {930, 1290}, {100, 50}},
    {"stretched_with_margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {90, 660}, {900, 600}},
    {"horizontal_band_bottom_pivot", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 30}, {0, 80}, {40, 990}, {1000, 80}},
    {"stretched_top_left_pivot", {0, 0}, {1, 1}, {0, 1}, {50, -25}, {-200, -100}, {90, 635}, {800, 700}},
    {"middle_half_box_shifted", {.25f, .25f}, {.75f, .75f}, {.5f, .5f}, {100, 0}, {0, 0}, {390, 760}, {500, 400}},
};

class AnchorLayout : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

}  // namespace

TEST_P(AnchorLayout, PlacesRectangleInsideParent) {
  const AnchorCase& c = GetParam();
  Object* canvas = makeCanvas();
  Object* parent = makeNode(canvas, "parent", {0, 0}, {1000, 800});
  Object* child = Object::create("child", parent);
  RectNode& r = RectNode::of(*child);
  r.setAnchors(c.anchorMin, c.anchorMax);
  r.setPivot(c.pivot);
  r.setSizeDelta(c.sizeDelta);
  r.setAnchoredPosition(c.anchoredPosition);

  expectRect(r.screenRect(), c.screenMin, c.screenSize);
  EXPECT_NEAR(r.size().x, c.screenSize.x, 1e-3f);
  EXPECT_NEAR(r.size().y, c.screenSize.y, 1e-3f);
  // The Transform holds the pivot relative to the parent's pivot (the screen centre here).
  const glm::vec2 pivotOnScreen = c.screenMin + c.pivot * c.screenSize;
  // For bottom_left_corner the pivot is at (50, 580) on the screen, so the local position is
  // (-490, -380).
  EXPECT_NEAR(child->transform().localPosition().x, pivotOnScreen.x - 540.f, 1e-3f);
  EXPECT_NEAR(child->transform().localPosition().y, pivotOnScreen.y - 960.f, 1e-3f);
  // Reading the anchored position back must give the value that was set, whatever the anchors and
  // pivot.
  EXPECT_NEAR(r.anchoredPosition().x, c.anchoredPosition.x, 1e-4f);
  EXPECT_NEAR(r.anchoredPosition().y, c.anchoredPosition.y, 1e-4f);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct ScaleCase {
  const char* name;
  int width, height;
  float match;
  float scale;
  glm::vec2 canvasSize;
};
// The reference is 1080 x 1920. A match of 0 takes the width ratio as the scale, 1 takes the
// height ratio, and the canvas size is the screen divided by the scale. Between them the blend is
// geometric: at 0.5 the ratios 1.778 and 0.5625 multiply to 1, whose root is 1, where a plain
// average would give about 1.17.
const ScaleCase kScaleCases[] = {
    {"half_portrait", 540, 960, 0.f, 0.5f, {1080, 1920}},
    {"reference_portrait", 1080, 1920, 0.f, 1.f, {1080, 1920}},
    {"taller_phone_keeps_width", 1080, 2340, 0.f, 1.f, {1080, 2340}},
    {"landscape_matching_width", 1920, 1080, 0.f, 1920.f / 1080.f, {1080, 607.5f}},
    {"landscape_matching_height", 1920, 1080, 1.f, 1080.f / 1920.f, {3413.333f, 1920}},
    {"landscape_blended", 1920, 1080, 0.5f, 1.f, {1920, 1080}},
};
class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};
}  // namespace

TEST_P(CanvasScaling, ScalesReferenceResolutionToScreen) {
  const ScaleCase& c = GetParam();
  ui.setScreenSize(c.width, c.height);
  Object* canvasObject = makeCanvas();
  Canvas* canvas = canvasObject->getComponent<Canvas>();
  canvas->setMatchWidthOrHeight(c.match);
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f);
  EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f);

  // A 100-unit badge pinned to the top-right corner stays in the corner at every size.
  Object* badge = Object::create("badge", canvasObject);
  // Anchor and pivot are both the top-right corner, so the offset of zero holds at any scale. On
  // the 540 x 960 screen the badge is 50 pixels wide and starts at (490, 910).
  RectNode::of(*badge).place({1, 1}, {0, 0}, {100, 100}, {1, 1});
  const float side = 100.f * c.scale;
  expectRect(RectNode::of(*badge).screenRect(), {c.width - side, c.height - side}, {side, side}, 0.01f);
  // A full-width bar spans the whole screen width.
  Object* bar = Object::create("bar", canvasObject);
  RectNode::of(*bar).stretch();
  expectRect(RectNode::of(*bar).screenRect(), {0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)},
             0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
  Object* canvas = makeCanvas();
  Object* panel = Object::create("panel", canvas);
  RectNode& r = RectNode::of(*panel);
  r.place({0.5f, 1.f}, {0, -100}, {400, 200});  // hangs from the top edge
  EXPECT_NEAR(panel->transform().localPosition().y, 960.f - 100.f, 1e-3f);

  // A popup flight sets the local position; the anchored position follows.
  panel->transform().setLocalPosition({0, -2000, 0});
  EXPECT_NEAR(r.anchoredPosition().x, 0.f, 1e-3f);
  // The top anchor is 960 above the canvas centre, so a local y of -2000 reads as -2000 - 960.
  EXPECT_NEAR(r.anchoredPosition().y, -2960.f, 1e-3f);
  r.setAnchoredPosition({0, 0});
  EXPECT_NEAR(panel->transform().localPosition().y, 960.f, 1e-3f);

  // On a taller screen the panel keeps its anchored offset from the top edge.
  r.setAnchoredPosition({0, -100});
  ui.setScreenSize(1080, 2400);
  ui.refresh();
  EXPECT_NEAR(r.anchoredPosition().y, -100.f, 1e-3f);
  // The pivot is 100 below the top edge and half the height is 100, so the panel's top touches the
  // edge of the screen.
  EXPECT_NEAR(r.screenRect().max().y, 2400.f - 100.f + 100.f, 1e-3f);
  EXPECT_NEAR(panel->transform().localPosition().y, 1200.f - 100.f, 1e-3f);
}

TEST_F(UiTest, ScaleAndRotationTurnAboutThePivot) {
  Object* canvas = makeCanvas();
  Object* spinner = makeNode(canvas, "spinner", {100, 0}, {200, 100});
  spinner->transform().setLocalEulerAngles({0, 0, 90});
  const auto corners = RectNode::of(*spinner).worldCorners();
  // Turned a quarter counter-clockwise about its centre (640, 960): 100 wide, 200 high.
  const UiRect box = RectNode::of(*spinner).screenRect();
  expectRect(box, {590, 860}, {100, 200}, 1e-2f);
  // The bottom-left corner went to the bottom-right.
  EXPECT_NEAR(corners[0].x, 690.f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 860.f, 1e-2f);

  spinner->transform().setLocalEulerAngles({0, 0, 0});
  spinner->transform().setLocalScale({2, 0.5f, 1});
  // Scaling keeps the centre (640, 960) in place: 200 x 100 becomes 400 x 50, starting at 640 -
  // 200 and 960 - 25.
  expectRect(RectNode::of(*spinner).screenRect(), {440, 935}, {400, 50}, 1e-2f);
}

TEST_F(UiTest, PlainObjectsSpanTheirParentAndPassTheirTransformOn) {
  Object* canvas = makeCanvas();
  Object* parent = makeNode(canvas, "parent", {0, 0}, {600, 400});
  Object* holder = Object::create("holder", parent);  // no RectNode
  holder->transform().setLocalPosition({50, 0, 0});
  Object* child = Object::create("child", holder);
  // The parent starts at (240, 760). The holder spans it and shifts it by 50 in x, and the insets
  // take 20 off each dimension.
  RectNode::of(*child).stretch(10, 10, 10, 10);
  expectRect(RectNode::of(*child).screenRect(), {240 + 50 + 10, 760 + 10}, {580, 380});
}

TEST_F(UiTest, StretchInsetsHoldForAnyPivot) {
  Object* canvas = makeCanvas();
  Object* parent = makeNode(canvas, "parent", {0, 0}, {600, 400});
  Object* child = Object::create("child", parent);
  RectNode& r = RectNode::of(*child);
  r.setPivot({0.2f, 0.9f});
  // The insets run left, bottom, right, top: the width is 600 - 10 - 30 and the height 400 - 20 -
  // 40. Four different values show up any swapped sides.
  r.stretch(10, 20, 30, 40);
  expectRect(r.screenRect(), {240 + 10, 760 + 20}, {560, 340});
}

TEST(CanvasScreen, FollowsTheRenderersScreenUntilTheHostSetsASize) {
  Runtime rt;
  UiSystem ui(rt);
  // Screen's size is static state shared with other tests in the process, so the last line of this
  // test puts the default back.
  Screen::setSize(720, 1280);
  Object* o = Object::create("canvas");
  auto* canvas = o->addComponent<Canvas>();
  EXPECT_NEAR(canvas->scaleFactor(), 720.f / 1080.f, 1e-5f);
  ui.setScreenSize(1080, 1920);
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-5f);
  Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
