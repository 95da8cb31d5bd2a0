/*
 * Feeds touches to the input of a running UI and checks which control reacts, what its listeners
 * are told and what is drawn. Each change of a finger is followed by frames(), because the UI
 * handles touches as frames pass; the expectations hold only after that. The Controls tests share
 * one canvas and a button builder, while the last two tests need neither and exercise the slider's
 * value rules and the event list alone.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Box;
using uitest::UiTest;

namespace {

class Controls : public UiTest {
 protected:
  Controls() { canvas = makeCanvas(); }

  // A 300 x 120 button with an image, centred at `center` (canvas units from the screen centre).
  Button* makeButton(Object* parent, glm::vec2 center = {0, 0}, int* clicks = nullptr) {
    // The image gives the button its area for hits: with the image disabled, touches pass the
    // button by. The listener keeps the raw `clicks` pointer, so the counter must live as long as
    // the button can be clicked.
    Object* o = makeNode(parent, "button", center, {300, 120});
    o->addComponent<UiImage>();
    auto* b = o->addComponent<Button>();
    if (clicks) b->onClick.add([clicks] { ++*clicks; });
    return b;
  }

  Object* canvas;
  // Initialised before the constructor body runs, so screen() is called here before the canvas has
  // been made.
  const glm::vec2 middle = screen({0, 0});
};

}  // namespace

TEST_F(Controls, PressAndReleaseOnTheSameButtonIsOneClick) {
  int clicks = 0;
  // The button reaches 150 units to each side of its centre, so the offset of 400 used below is
  // well off it.
  makeButton(canvas, {0, 0}, &clicks);
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 1);

  // Pressed on the button, released elsewhere: no click.
  rt.input().touchDown(0, middle);
  frames();
  rt.input().touchMove(0, middle + glm::vec2(400, 0));
  frames();
  rt.input().touchUp(0, middle + glm::vec2(400, 0));
  frames();
  EXPECT_EQ(clicks, 1);

  // Pressed elsewhere, slid onto the button and released there: no click either.
  rt.input().touchDown(0, middle + glm::vec2(400, 0));
  frames();
  rt.input().touchMove(0, middle);
  frames();
  rt.input().touchUp(0, middle);
  frames();
  EXPECT_EQ(clicks, 1);

  // Slid off and back on before the release: a click.
  rt.input().touchDown(0, middle);
  frames();
  rt.input().touchMove(0, middle + glm::vec2(400, 0));
  frames();
  // What counts is where the finger goes down and where it comes up; leaving the button in between
  // does not cancel the press.
  rt.input().touchMove(0, middle);
  frames();
  rt.input().touchUp(0, middle);
  frames();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, OnlyTheFirstTouchPressesControls) {
  int clicks = 0;
  makeButton(canvas, {0, 0}, &clicks);
  frames();
  rt.input().touchDown(0, middle + glm::vec2(0, 500));  // first finger on empty space
  frames();
  // Finger 0 is still down while this tap comes and goes, so the button ignores it although finger
  // 0 pressed nothing.
  tap(middle, 1);  // a second finger taps the button
  EXPECT_EQ(clicks, 0);
}

TEST_F(Controls, AButtonUnderAnotherControlDoesNotGetTheTap) {
  int clicks = 0;
  makeButton(canvas, {0, 0}, &clicks);
  Object* cover = makeNode(canvas, "cover", {0, 0}, {600, 600});  // a later sibling: drawn on top
  auto* coverImage = cover->addComponent<UiImage>();
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 0);
  // The cover has no control of its own. A plain image in front is enough to stop the tap.
  EXPECT_EQ(ui.raycast(middle), coverImage);

  // A decoration that takes no touches lets it through.
  coverImage->setRaycastTarget(false);
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 1);

  // A panel on a canvas sorted above covers the button as well.
  Object* popupCanvas = makeCanvas("popups", 5);
  makeNode(popupCanvas, "panel", {0, 0}, {800, 800})->addComponent<UiImage>();
  frames();
  tap(middle);
  // Still 1 from the tap before: the panel on the popup canvas took this one.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui.isOverUi(middle));
}

TEST_F(Controls, HiddenOrTransparentPartsTakeNoHits) {
  struct Case {
    const char* name;
    void (*hide)(Object& panel, Group& group, UiImage& image);
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case. Each hides
  // the button by another route, and the panel itself has no image that could be hit in its place.
  const Case cases[] = {
      {"inactive", [](Object& p, Group&, UiImage&) { p.setActive(false); }},
      {"group_alpha_zero", [](Object&, Group& g, UiImage&) { g.setAlpha(0.f); }},
      {"group_passes_touches", [](Object&, Group& g, UiImage&) { g.setBlocksRaycasts(false); }},
      {"image_disabled", [](Object&, Group&, UiImage& i) { i.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* panel = makeNode(canvas, "panel", {0, 0}, {500, 500});
    auto* group = panel->addComponent<Group>();
    int clicks = 0;
    Button* button = makeButton(panel, {0, 0}, &clicks);
    frames();
    // Checked before hiding, so that the false below is due to the hiding and not to a button that
    // was never hit.
    EXPECT_TRUE(ui.isOverUi(middle));

    c.hide(*panel, *group, *button->gameObject().getComponent<UiImage>());
    frames();
    EXPECT_FALSE(ui.isOverUi(middle));
    rt.input().touchDown(0, middle);
    frames();
    EXPECT_FALSE(rt.input().isOverUi(0));
    rt.input().touchUp(0, middle);
    frames();
    EXPECT_EQ(clicks, 0);
    // Without this the next case would find the old panel under its own, with a listener that
    // points at a `clicks` already out of scope.
    destroy(panel);
    frames();
  }
}

TEST_F(Controls, InputAsksTheUiWhetherAFingerIsOverIt) {
  makeButton(canvas, {0, 0});
  frames();
  rt.input().touchDown(0, middle);
  // 600 units from the centre of a button that is 120 high, so this finger is over nothing.
  rt.input().touchDown(1, middle + glm::vec2(0, 600));
  frames();
  EXPECT_TRUE(rt.input().isOverUi(0));
  EXPECT_FALSE(rt.input().isOverUi(1));
  EXPECT_FALSE(rt.input().isOverUi(7));  // no such finger
}

TEST_F(Controls, NonInteractableControlsSwallowTapsWithoutClicking) {
  int clicks = 0;
  Object* panel = makeNode(canvas, "panel", {0, 0}, {500, 500});
  auto* group = panel->addComponent<Group>();
  Button* button = makeButton(panel, {0, 0}, &clicks);
  int backgroundPresses = 0;
  // Behind the panel sits another button; it must not get the tap either.
  Object* back = makeNode(canvas, "back", {0, 0}, {1000, 1000});
  // Index 0 puts it before the panel among the siblings, so it is drawn first and lies behind.
  back->setSiblingIndex(0);
  back->addComponent<UiImage>();
  back->addComponent<Button>()->onClick.add([&] { ++backgroundPresses; });

  group->setInteractable(false);
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(backgroundPresses, 0);
  EXPECT_TRUE(ui.isOverUi(middle));  // still a control under the finger for the game
  // The two questions differ: isOverUi() asks whether something is hit, controlAt() whether a
  // control there would respond.
  EXPECT_EQ(ui.controlAt(middle), nullptr);

  group->setInteractable(true);
  // The group allows interaction again, so the button's own flag alone has to block the tap.
  button->setInteractable(false);
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 0);
  // Drawn with the disabled tint.
  const UiVertex& v = ui.drawList().vertices.at(4);
  // The image behind is drawn first and fills vertices 0 to 3 with its quad, so vertex 4 is the
  // first one of the front button.
  EXPECT_FLOAT_EQ(v.color.a, button->disabledColor().a);

  button->setInteractable(true);
  frames();
  tap(middle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, HeldButtonIsTintedAndShrunkAboutItsPivot) {
  Button* button = makeButton(canvas, {100, 0});
  frames();
  const glm::vec2 at = screen({100, 0});
  rt.input().touchDown(0, at);
  frames(2);
  EXPECT_TRUE(button->isPressed());
  Box box = uitest::vertexBox(ui.drawList());
  // The button is all there is to draw, so the box around all vertices is its box. The width
  // shrinks by pressedScale while the centre stays, which means the scaling is about the pivot and
  // not a corner.
  EXPECT_NEAR(box.max.x - box.min.x, 300.f * button->pressedScale(), 1e-3f);
  EXPECT_NEAR(box.center().x, at.x, 1e-3f);
  EXPECT_FLOAT_EQ(ui.drawList().vertices[0].color.r, button->pressedColor().r);
  // The game's own scale is left alone.
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.f));

  rt.input().touchUp(0, at);
  frames(2);
  EXPECT_FALSE(button->isPressed());
  box = uitest::vertexBox(ui.drawList());
  EXPECT_NEAR(box.max.x - box.min.x, 300.f, 1e-3f);
  EXPECT_FLOAT_EQ(ui.drawList().vertices[0].color.r, 1.f);
}

TEST_F(Controls, AButtonMayDestroyItselfWhenClicked) {
  Button* button = makeButton(canvas);
  Object* object = &button->gameObject();
  int clicks = 0;
  // The object is destroyed while its own event is still calling listeners, so the click has to
  // finish without relying on the button afterwards.
  button->onClick.add([&] {
    ++clicks;
    destroy(object);
  });
  frames();
  tap(middle);
  frames();
  // Finds nothing at the old place, so the count stays at 1.
  tap(middle);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.isOverUi(middle));
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsMarkOnlyWhenOn) {
  Object* o = makeNode(canvas, "sound", {0, 0}, {200, 100});
  o->addComponent<UiImage>();
  auto* toggle = o->addComponent<Toggle>();
  // The mark lies right at the point that is tapped, so neither showing nor hiding it may keep the
  // tap from the toggle.
  auto* mark = makeNode(o, "mark", {0, 0}, {50, 50})->addComponent<UiImage>();
  toggle->setGraphic(mark);
  std::vector<bool> told;
  toggle->onValueChanged.add([&](bool on) { told.push_back(on); });
  frames();
  ASSERT_TRUE(toggle->isOn());
  tap(middle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());
  tap(middle);
  toggle->setIsOn(true);  // already on: nothing to tell
  toggle->setIsOnWithoutNotify(false);
  // Two taps give two entries. The silent change adds none, yet it still has to hide the mark.
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  EXPECT_FALSE(mark->enabled());
}

TEST_F(Controls, SliderFollowsTheFingerWithinItsRange) {
  Object* o = makeNode(canvas, "slider", {0, 0}, {800, 60});
  o->addComponent<UiImage>();
  auto* slider = o->addComponent<Slider>();
  Object* fill = Object::create("fill", o);
  RectNode::of(*fill).stretch();
  slider->setFillRect(&RectNode::of(*fill));
  slider->setRange(0.f, 10.f);
  std::vector<float> told;
  slider->onValueChanged.add([&](float v) { told.push_back(v); });
  frames();

  // The slider is 800 wide and centred at x = 540, so its left end is at 140. 200 from there is a
  // quarter of the width and gives 2.5 of 10; 600 gives 7.5.
  const float left = 540.f - 400.f;
  rt.input().touchDown(0, {left + 200.f, 960.f});
  frames();
  // The finger also moves 15 units up; a horizontal slider takes its value from x alone.
  rt.input().touchMove(0, {left + 600.f, 975.f});
  frames(2);                                        // a still finger reports nothing
  rt.input().touchMove(0, {left + 2000.f, 960.f});  // past the end
  frames();
  rt.input().touchUp(0, {left + 2000.f, 960.f});
  frames();
  // One report each for the press, the move and the move past the end. The release at the same
  // place changes nothing and adds none.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_NEAR(told[0], 2.5f, 1e-4f);
  EXPECT_NEAR(told[1], 7.5f, 1e-4f);
  EXPECT_FLOAT_EQ(told[2], 10.f);
  // The fill's right anchor follows the normalised value, which is 1 at the end of the range.
  EXPECT_FLOAT_EQ(RectNode::of(*fill).anchorMax().x, 1.f);
}

TEST(SliderValue, ClampsAndReportsOnlyRealChanges) {
  Runtime rt;
  Object* o = Object::create("slider");
  auto* slider = o->addComponent<Slider>();
  std::vector<float> told;
  slider->onValueChanged.add([&](float v) { told.push_back(v); });

  // The tuning rows: a range of [0.1, 1] then a start value of 0.01 reaches the listener as 0.1, once.
  slider->setRange(0.1f, 1.f);
  slider->setValue(0.01f);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
  slider->setValue(5.f);
  slider->setValue(1.f);
  slider->setValue(0.5f);
  slider->setValue(0.5f);
  // 5 is clamped to 1, so the 1 after it is no change, and neither is the second 0.5.
  EXPECT_EQ(told, (std::vector<float>{0.1f, 1.f, 0.5f}));
  // Position within the range, not value over maximum: (0.5 - 0.1) / (1 - 0.1).
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f / 0.9f);

  told.clear();
  slider->setRange(0.f, 10.f);
  slider->setWholeNumbers(true);  // 0.5 becomes 1
  slider->setValue(3.4f);
  slider->setValue(3.2f);  // still 3
  slider->setValue(7.6f);
  slider->setRange(0.f, 5.f);  // shrinking the range pulls the value in
  slider->setValueWithoutNotify(1.f);
  // Reports come for the rounding to 1, for 3, for 8 and for the pull down to 5. The last call
  // sets 1 without a report.
  ASSERT_EQ(told.size(), 4u);
  EXPECT_FLOAT_EQ(told[0], 1.f);
  EXPECT_FLOAT_EQ(told[1], 3.f);
  EXPECT_FLOAT_EQ(told[2], 8.f);
  EXPECT_FLOAT_EQ(told[3], 5.f);
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST(UiEventList, ListenersMayRemoveThemselvesAndClearTheList) {
  UiEvent<int> event;
  std::vector<int> seen;
  int self = 0;
  // The listener reads `self` by reference when it runs, by which time add() has stored the id in
  // it.
  self = event.add([&](int v) {
    seen.push_back(v);
    event.remove(self);
  });
  event.add([&](int v) { seen.push_back(v * 10); });
  // The first listener removes itself in mid-call, and the second must still get its turn: 1, then
  // 10.
  event.invoke(1);
  event.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  event.add([&](int) { event.removeAll(); });
  // The listener that clears the list comes last, so 30 is recorded first, and invoke(4) finds
  // nobody to call.
  event.invoke(3);
  event.invoke(4);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20, 30}));
  EXPECT_EQ(event.count(), 0);
}
