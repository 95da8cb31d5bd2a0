// The first level's hint to hold: up from the tap that starts the level until one hold and
// release, not on later levels, and never in the way of a press.
#include <gtest/gtest.h>

#include "gameplay/hold_hint.h"
#include "platform/scene/find.h"
#include "platform/ui/rect_node.h"
#include "play_field.h"

namespace {
using namespace testing_play;

struct HoldHintTest : PlayField {
  Kelu::Gameplay* g = nullptr;
  Kelu::HoldHint* hint = nullptr;

  void StartAt(int level) {
    Kelu::Profile::Instance()->SetLevel(level);
    g = Start({Pattern({Plain(0.5f), Plain(0.5f), Plain(0.5f)})});
    ASSERT_NE(g, nullptr);
    hint = eng::findObjectOfType<Kelu::HoldHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->visual, nullptr);
  }
  bool Shown() const { return hint->Shown() && hint->visual->activeInHierarchy(); }
  // The tap on the home screen: the screen starts play in the frame the finger lands.
  void StartTap() {
    Hold();
    g->SetPlaying(true);
    Frame();
    Release();
    Frame();
  }
  // A press right on the hint.
  void PressOnHint() {
    rt().input().touchDown(0, eng::RectNode::of(*hint->visual).screenRect().center());
    Frame();
  }
};

TEST_F(HoldHintTest, TheFirstLevelShowsItFromTheStartUntilOneHoldAndRelease) {
  StartAt(1);
  Frames(10);
  EXPECT_FALSE(Shown()) << "before the level started";
  StartTap();
  EXPECT_TRUE(Shown()) << "the tap that started the level is no hold";

  PressOnHint();
  EXPECT_TRUE(g->Touched()) << "the hint took the press";
  EXPECT_TRUE(Shown()) << "still holding";
  Release();
  Frame();
  EXPECT_FALSE(Shown());
  Frames(30);
  EXPECT_FALSE(Shown());

  // A retry of the same level in this run: learnt already.
  rt().scenes().unloadAsync(rt().scenes().findByName("Gameplay"));
  Frame();
  g = Start({Pattern({Plain(0.5f)})});
  hint = eng::findObjectOfType<Kelu::HoldHint>();
  ASSERT_NE(hint, nullptr);
  StartTap();
  Frames(5);
  EXPECT_FALSE(Shown());
}

TEST_F(HoldHintTest, LaterLevelsDoNotShowIt) {
  StartAt(2);
  StartTap();
  for (int i = 0; i < 30; ++i) {
    Frame();
    ASSERT_FALSE(Shown()) << "frame " << i;
  }
}

}  // namespace
