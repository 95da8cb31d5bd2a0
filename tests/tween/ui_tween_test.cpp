// Tweens of the user interface: each ends on its value, leaves the rest of its component alone
// and targets the component, so that it dies with it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/object.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "tween/tween_fixture.h"

using namespace eng;

namespace {

// The channels differ from each other and the alpha starts at 1, so a fade that touched or swapped
// a colour channel would show.
constexpr glm::vec4 kColour{0.2f, 0.4f, 0.6f, 1.f};
// x and y differ, so the single-axis moves can prove that the other axis keeps its value.
constexpr glm::vec2 kPlace{10.f, 20.f};

struct UiTweenCase {
  const char* name;
  // Gives a fresh object the component, starts the tween (1 s) and returns the component.
  std::function<Component*(Object&)> start;
  // The tweened property and its neighbours, packed.
  std::function<glm::vec4(Object&)> read;
  // Compared with the result of `read` for exact equality, so channels that a case does not use
  // must be 0 in both.
  glm::vec4 end;
};
void PrintTo(const UiTweenCase& c, std::ostream* os) { *os << c.name; }

// Reuses the component if the object has one. Both `read` and a second `start` on the same object
// depend on this, or they would add another component and look at the wrong one.
template <class T>
T& Made(Object& o) {
  return o.getComponent<T>() ? *o.getComponent<T>() : *o.addComponent<T>();
}

glm::vec4 Place(Object& o) { return {RectNode::of(o).anchoredPosition(), 0.f, 0.f}; }

// Puts the node back to kPlace each time, so a second start on the same object covers the full
// distance again.
RectNode& Placed(Object& o) {
  RectNode& node = RectNode::of(o);
  node.setAnchoredPosition(kPlace);
  return node;
}

const UiTweenCase kCases[] = {
    {"ImageFade",
     [](Object& o) -> Component* {
       UiImage& image = Made<UiImage>(o);
       image.setColor(kColour);
       Tweens::fade(image, 0.f, 1.f);
       return &image;
     },
     [](Object& o) { return Made<UiImage>(o).color(); },
     {0.2f, 0.4f, 0.6f, 0.f}},
    {"TextFade",
     [](Object& o) -> Component* {
       Text& text = Made<Text>(o);
       text.setColor(kColour);
       Tweens::fade(text, 0.25f, 1.f);
       return &text;
     },
     [](Object& o) { return Made<Text>(o).color(); },
     {0.2f, 0.4f, 0.6f, 0.25f}},
    {"GroupFade",
     [](Object& o) -> Component* {
       Group& group = Made<Group>(o);
       Tweens::fade(group, 0.f, 1.f);
       return &group;
     },
     [](Object& o) { return glm::vec4(Made<Group>(o).alpha(), 0.f, 0.f, 0.f); },
     {0.f, 0.f, 0.f, 0.f}},
    {"FillAmount",
     [](Object& o) -> Component* {
       // The case packs the image's alpha next to the fill amount: the fill tween must leave it at
       // 1.
       UiImage& image = Made<UiImage>(o);
       image.setType(ImageType::Filled);
       Tweens::fillAmount(image, 0.3f, 1.f);
       return &image;
     },
     [](Object& o) { return glm::vec4(Made<UiImage>(o).fillAmount(), Made<UiImage>(o).alpha(), 0.f, 0.f); },
     {0.3f, 1.f, 0.f, 0.f}},
    {"AnchorMove",
     [](Object& o) -> Component* {
       RectNode& node = Placed(o);
       Tweens::anchorMove(node, {30.f, 40.f}, 1.f);
       return &node;
     },
     Place,
     {30.f, 40.f, 0.f, 0.f}},
    {"AnchorMoveX",
     [](Object& o) -> Component* {
       RectNode& node = Placed(o);
       Tweens::anchorMoveX(node, 30.f, 1.f);
       return &node;
     },
     Place,
     {30.f, 20.f, 0.f, 0.f}},
    {"AnchorMoveY",
     [](Object& o) -> Component* {
       RectNode& node = Placed(o);
       Tweens::anchorMoveY(node, 40.f, 1.f);
       return &node;
     },
     Place,
     {10.f, 40.f, 0.f, 0.f}},
};

class UiTweenTest : public tweentest::TweenTest, public ::testing::WithParamInterface<UiTweenCase> {};

TEST_P(UiTweenTest, EndsOnItsValueAndTouchesNothingElse) {
  const UiTweenCase& c = GetParam();
  Object* o = Object::create("node");
  c.start(*o);
  frame();
  // After 0.125 s of 1 s the value must still differ, which rules out a tween that jumps to its
  // end.
  EXPECT_NE(c.read(*o), c.end) << "still on its way";
  run(1.f);
  EXPECT_EQ(c.read(*o), c.end);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_P(UiTweenTest, TargetsItsComponentAndDiesWithIt) {
  const UiTweenCase& c = GetParam();
  Object* o = Object::create("node");
  Component* target = c.start(*o);
  frame();
  // A count of 1 shows that the tween was registered under the component `start` returned, without
  // the test naming a target.
  EXPECT_EQ(Tweens::killTarget(target), 1);

  // The kill left the component in place, so this starts a second tween on the same one.
  c.start(*o);
  frame();
  destroy(target);
  frame();
  frame();
  // Three frames are 0.375 s of the tween's 1 s, so it cannot have ended by itself.
  EXPECT_EQ(Tweens::activeCount(), 0) << "gone well before its second was up";
}

// The case names serve as test names, so they have to stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Ui, UiTweenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UiTweenCase>& info) { return info.param.name; });

}  // namespace
