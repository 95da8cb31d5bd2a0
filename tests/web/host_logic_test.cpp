// The web host's choices that need no browser: which finger it follows, when it gives up
// multisampling.
#include <gtest/gtest.h>

#include "platform/host/web/first_finger.h"
#include "platform/host/web/msaa_choice.h"

namespace {

using eng::web::FirstFinger;
using eng::web::MsaaChoice;

// Feeds plain numbers, finger ids and frame lengths, to two small classes and checks their
// answers, with no browser or clock. The finger tests go through one press, a second one and both
// lifts in order. The multisampling tests push frame times into a choice and read the sample count
// it ends with, once for steady paces and once for a mixed run.
TEST(FirstFinger, FollowsOnlyTheFirstFingerUntilItLifts) {
  FirstFinger f;
  EXPECT_TRUE(f.down(7));
  EXPECT_FALSE(f.down(8)) << "a second finger is ignored";
  EXPECT_TRUE(f.follows(7));
  EXPECT_FALSE(f.follows(8));
  EXPECT_FALSE(f.up(8)) << "the ignored finger lifting ends nothing";
  EXPECT_TRUE(f.held());
  EXPECT_TRUE(f.up(7));
  EXPECT_FALSE(f.held());
  EXPECT_TRUE(f.down(8)) << "once lifted, the next finger down is followed";
  // clear() forgets the finger without an up() for it: 8 was followed one step earlier and no
  // longer is.
  f.clear();
  EXPECT_FALSE(f.follows(8));
}

// Frames of one length after the warm-up; what the choice ends with.
struct PaceCase {
  const char* name;
  int option;
  double frameSeconds;
  int samples;
};

class MsaaPace : public testing::TestWithParam<PaceCase> {};

TEST_P(MsaaPace, KeepsMultisamplingOnlyWhileFramesKeepPace) {
  const PaceCase& c = GetParam();
  MsaaChoice choice(c.option);
  for (int i = 0; i < 400; ++i) choice.frame(c.frameSeconds);
  EXPECT_EQ(choice.samples(), c.samples);
}

// With option -1 the pace decides, while 0 and 4 hold at any pace: 4 samples stay even at 10
// frames a second. The names use underscores because GoogleTest allows no blanks or dashes in
// them.
INSTANTIATE_TEST_SUITE_P(Cases, MsaaPace,
                         testing::Values(PaceCase{"fast_keeps_it", -1, 1.0 / 60.0, MsaaChoice::kSamples},
                                         PaceCase{"slow_drops_it", -1, 1.0 / 25.0, 0},
                                         PaceCase{"option_off_stays_off", 0, 1.0 / 60.0, 0},
                                         PaceCase{"option_on_stays_on", 4, 1.0 / 10.0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MsaaChoice, LoadingFramesAndOneSlowSpellDoNotDecide) {
  MsaaChoice choice;
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(choice.frame(1.0)) << "warm-up frames say nothing of the pace";
  // The division rounds down, so at most a third of a window is slow.
  for (std::size_t i = 0; i < MsaaChoice::kWindow / 3; ++i) choice.frame(0.1);
  for (std::size_t i = 0; i < MsaaChoice::kWindow; ++i) choice.frame(1.0 / 60.0);
  EXPECT_TRUE(choice.settled());
  EXPECT_EQ(choice.samples(), MsaaChoice::kSamples) << "a third of slow frames is not the median";
  for (int i = 0; i < 400; ++i) EXPECT_FALSE(choice.frame(1.0)) << "settled once, for the run";
}

}  // namespace
