// The UI's per-frame work must not touch the heap once a screen is up: count allocations over
// frames in which a finger drags a slider and the texts, images and fills are redrawn.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

#include "support/allocation_counter.h"

using allocation_counting::allocations;
using allocation_counting::counting;

using namespace eng;
using uitest::UiTest;

TEST_F(UiTest, FramesAllocateNothingOnceTheScreenIsUp) {
  Object* canvas = makeCanvas();
  Object* panel = makeNode(canvas, "panel", {0, 0}, {900, 1200});
  panel->addComponent<Group>()->setAlpha(0.9f);
  auto* bg = panel->addComponent<UiImage>();
  bg->setSprite(sprite_factory::roundedRect(64, 64, 20.f, glm::vec4(1.f)));
  bg->setType(ImageType::Sliced);
  auto* title = makeNode(panel, "title", {0, 450}, {800, 150})->addComponent<Text>();
  title->setText("LEVEL 12");
  title->setShadow({4, -4}, {0, 0, 0, 0.5f});
  Object* ringObject = makeNode(panel, "ring", {0, 100}, {300, 300});
  auto* ring = ringObject->addComponent<UiImage>();
  ring->setType(ImageType::Filled);
  Object* buttonObject = makeNode(panel, "button", {0, -200}, {400, 150});
  buttonObject->addComponent<UiImage>();
  buttonObject->addComponent<Button>()->onClick.add([] {});
  Object* sliderObject = makeNode(panel, "slider", {0, -450}, {800, 60});
  sliderObject->addComponent<UiImage>();
  auto* slider = sliderObject->addComponent<Slider>();
  float last = 0.f;
  // Keeps the newest slider value, so the end of the test can tell that the counted frames did
  // real work.
  slider->onValueChanged.add([&](float v) { last = v; });

  // The counter itself works.
  counting = true;
  // The volatile pointer keeps the optimiser from removing the new/delete pair. Only the new is
  // counted, hence exactly 1.
  int* volatile probe = new int(1);
  delete probe;
  counting = false;
  ASSERT_EQ(allocations.load(), 1);

  // Warm-up: frames before and after the press let first-time allocations, such as growing
  // buffers, happen before the counter is reset.
  frames();
  rt.input().touchDown(0, screen({-300, -450}));
  frames(3);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 20; ++i) {
    // The finger goes from x = -300 to -300 + 25 * 19 = 175. On a bar from -400 to 400 that is
    // from 12.5% to about 72% of its width, well past the 0.3 checked below.
    rt.input().touchMove(0, screen({-300.f + 25.f * static_cast<float>(i), -450}));
    ring->setFillAmount(static_cast<float>(i) / 20.f);
    ringObject->transform().setLocalEulerAngles({0, 0, 10.f * static_cast<float>(i)});
    frames();
  }
  // Counting stops before the checks, since gtest may allocate while reporting.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(last, 0.3f);  // the drag really ran
}
