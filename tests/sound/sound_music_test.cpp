// Music: it follows the player's music switch, starts once per key, and stop, resume, delay and
// loop act on the music source's own clip.
#include <gtest/gtest.h>

#include "sound/sound_fixture.h"

using namespace soundtest;

namespace {

class MusicTest : public SoundTest {
 protected:
  // The base SetUp has to run first, because it boots the world whose sound manager and
  // preferences the other two lines change.
  void SetUp() override {
    SoundTest::SetUp();
    // PlayMusic finds a clip placed in the dictionary under its key, so no sound file is needed.
    // The length of exactly 1 s is what the timings in the tests below are built on.
    Sound().Dict()["theme"] = Tone(330.0, 1.f);
    Prefs().SetMusicOn(true);
  }
  eng::AudioSource& Player() { return *Sound().MusicPlayer(); }
};

TEST_F(MusicTest, SwitchedOffRecordsNothingAndPlaysNothing) {
  Prefs().SetMusicOn(false);
  Sound().PlayMusic("theme");
  Sound().PlayMusic("unknown_theme");
  EXPECT_FALSE(Sound().MusicPlaying());
  EXPECT_FALSE(Player().isPlaying());
  EXPECT_EQ(Sound().Dict().count("unknown_theme"), 0u) << "no lookup while off";

  Prefs().SetMusicOn(true);
  Sound().PlayMusic("theme");
  EXPECT_TRUE(Sound().MusicPlaying());
  EXPECT_TRUE(Player().isPlaying());
}

TEST_F(MusicTest, SameKeyStartsOnceUntilStopped) {
  Sound().PlayMusic("theme");
  // Four frames of 0.0625 s. A restart by the second PlayMusic would put the time back to 0.
  Run(0.25f);
  Sound().PlayMusic("theme");
  EXPECT_NEAR(Player().time(), 0.25f, 0.01f) << "not restarted";

  Sound().StopMusic();
  EXPECT_FALSE(Sound().MusicPlaying());
  EXPECT_FALSE(Player().isPlaying());

  Sound().PlayMusic("theme");
  EXPECT_TRUE(Sound().MusicPlaying());
  EXPECT_TRUE(Player().isPlaying());
  EXPECT_NEAR(Player().time(), 0.f, 0.01f) << "started afresh";
}

TEST_F(MusicTest, MissingClipKeepsTheKeyAndIsReportedOnce) {
  Sound().PlayMusic("unknown_theme");
  // MusicPlaying tells whether a key is current, not whether anything sounds.
  EXPECT_TRUE(Sound().MusicPlaying());
  EXPECT_FALSE(Player().isPlaying());
  Sound().PlayMusic("unknown_theme");
  // Stopping forgets the key, so the next call is a real new attempt, yet the error is still
  // logged only once.
  Sound().StopMusic();
  Sound().PlayMusic("unknown_theme");
  EXPECT_EQ(log.count("error: Sound/unknown_theme not exist"), 1);
}

TEST_F(MusicTest, DelayAndLoopApplyToTheMusic) {
  Sound().PlayMusic("theme", true, 0.25f);
  EXPECT_TRUE(Player().isPlaying()) << "waiting counts as playing";
  // Run mixes each frame before it runs, so these samples cover 0 to 0.25 s, exactly the delay.
  const std::vector<float> waiting = Run(0.25f);
  if (CanListen()) {
    EXPECT_EQ(Peak(waiting), 0.f) << "silent during the delay";
  }

  Run(1.5f);  // past the end of the 1 s clip
  EXPECT_TRUE(Player().isPlaying()) << "looping";
  // The clip is now about 0.5 s into its second pass, so one more second takes it past its end.
  Sound().SetLoopMusic(false);
  Run(1.f);
  EXPECT_FALSE(Player().isPlaying());
  EXPECT_TRUE(Sound().MusicPlaying()) << "ended by itself, not stopped";
}

// ResumeMusic starts the current music again only when it was started, is not sounding and the
// switch is on.
TEST_F(MusicTest, ResumeRestartsOnlyMusicThatEndedWhileOn) {
  struct Case {
    const char* name;
    bool stopFirst;
    bool musicOn;
    bool resumes;
  };
  const Case cases[] = {
      {"ended by itself", false, true, true},
      {"stopped", true, true, false},
      {"switched off", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs().SetMusicOn(true);
    Sound().PlayMusic("theme");
    // 18 frames, two more than the 16 that the clip lasts.
    Run(1.125f);
    ASSERT_FALSE(Player().isPlaying());
    if (c.stopFirst) Sound().StopMusic();
    Prefs().SetMusicOn(c.musicOn);

    Sound().ResumeMusic();
    EXPECT_EQ(Player().isPlaying(), c.resumes);
    if (c.resumes) {
      EXPECT_NEAR(Player().time(), 0.f, 0.01f);
    }
    // Clears the key. PlayMusic in the next case would otherwise ignore "theme" as already
    // started.
    Sound().StopMusic();
  }
}

}  // namespace
