// Without a sound device: one warning, then every call works and playing states follow the clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "audio/audio_fixture.h"
#include "support/log_capture.h"

using namespace eng;
using namespace audiotest;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. name_ keeps the pointer and not a copy, so
  // the name must outlive this object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, because a later setenv may invalidate what getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was not set, which differs from set to an empty string, so
    // it is removed again.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int warnings(const LogCapture& log) {
  const std::string prefix = std::string(log::levelName(log::Level::Warning)) + ":";
  return static_cast<int>(
      std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

TEST(SilentAudio, SwitchedOffLogsOneWarningAndEveryCallStillWorks) {
  struct Case {
    const char* name;
    AudioOutput output;
    const char* env;
  };
  const Case cases[] = {
      {"ZANDOR_NO_AUDIO on the default device", AudioOutput::Default, "1"},
      {"ZANDOR_NO_AUDIO on a named device", AudioOutput::Named, "yes"},
      {"output none", AudioOutput::None, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable and the log capture must be in place before AudioSystem is built, since its
    // constructor decides on silence and gives the warning.
    ScopedEnv env("ZANDOR_NO_AUDIO", c.env);
    LogCapture log;
    Runtime rt;
    AudioSystem audio(AudioDeviceOptions{.output = c.output, .deviceName = "no such device"});
    EXPECT_TRUE(audio.silent());
    EXPECT_FALSE(audio.isLoopback());
    EXPECT_EQ(warnings(log), 1);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("silent"), std::string::npos) << log.lines.back();

    AudioSource* source = makeSource();
    const AudioClipPtr clip = tone(440.0, 0.25f);
    audio.preload(*clip);
    source->setClip(clip);
    source->setPitch(1.5f);
    source->play();
    source->playOneShot(clip, 0.5f);
    source->pause();
    source->unPause();
    source->setMute(true);
    source->playDelayed(0.1f);
    audio.setPaused(true);
    audio.setVolume(0.5f);
    rt.setPaused(true);
    rt.frame(kStep);
    rt.setPaused(false);
    audio.setPaused(false);
    // One second in steps of 0.125 s, well past the 0.1 s delay and the 0.167 s the clip lasts at
    // pitch 1.5, so the silent run also covers sounds that end.
    for (int i = 0; i < 8; ++i) rt.frame(kStep);
    source->stop();
    float out[64];
    // Filled with ones so that the zeros found below must have been written by renderLoopback,
    // although it returns false.
    std::fill(std::begin(out), std::end(out), 1.f);
    EXPECT_FALSE(audio.renderLoopback(out, 32));
    EXPECT_EQ(*std::max_element(std::begin(out), std::begin(out) + 32), 0.f);
    EXPECT_EQ(warnings(log), 1) << "no further warnings while playing silently";
  }
}

TEST_F(SilentTest, PlayingFollowsTheClipLengthAtItsPitch) {
  struct Case {
    float pitch;
    int framesPlaying;  // frames of kStep after which it still plays
  };
  const AudioClipPtr clip = tone(440.0, 0.5f);
  // The 0.5 s clip lasts 0.5 / pitch, which is 4, 2 and 8 frames of 0.125 s; framesPlaying is one
  // less than that.
  for (const Case c : {Case{1.f, 3}, Case{2.f, 1}, Case{0.5f, 7}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* own = makeSource();
    own->setPitch(c.pitch);
    own->setClip(clip);
    own->play();
    AudioSource* shot = makeSource();
    shot->setPitch(c.pitch);
    shot->playOneShot(clip);
    frames(c.framesPlaying);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(shot->isPlaying());
    // time() is a position in the clip, not elapsed time: after 7 frames at pitch 0.5 it is 7 *
    // 0.125 * 0.5 = 0.4375.
    EXPECT_NEAR(own->time(), c.framesPlaying * kStep * c.pitch, 1e-4f);
    frames(1);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_EQ(audio->busyVoiceCount(), 0);
  }
}

TEST_F(SilentTest, LoopsDelaysAndPausesKeepTheirMeaning) {
  AudioSource* source = makeSource();
  source->setClip(tone(440.0, 0.5f));
  source->setLoop(true);
  source->play();
  frames(10);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f) << "1.25 s into a 0.5 s loop";

  audio->setPaused(true);
  frames(4);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  audio->setPaused(false);

  source->setLoop(false);
  source->playDelayed(0.5f);
  frames(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f) << "still waiting";
  frames(1);  // the delay ends in this frame's update; the sound starts from there
  frames(3);
  EXPECT_NEAR(source->time(), 0.375f, 1e-4f);
  // The fourth frame brings the position to 0.5 s, exactly the clip's length, and that already
  // counts as ended.
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentTest, WhenAllVoicesAreBusyTheOldestOneShotMakesRoom) {
  AudioSource* music = makeSource("music");
  music->setClip(tone(220.0, 1.f));
  music->setLoop(true);
  music->play();
  AudioSource* first = makeSource("first");
  first->playOneShot(tone(440.0, 1.f));
  frames(1);
  AudioSource* effects = makeSource("effects");
  const AudioClipPtr clip = tone(660.0, 1.f);
  // music and first hold two voices, so two shots fit. The third takes the voice of first, and the
  // fourth and fifth each replace an older shot of effects, leaving music and three shots.
  for (int i = 0; i < 5; ++i) effects->playOneShot(clip);  // the pool holds 4 voices
  EXPECT_EQ(audio->busyVoiceCount(), 4);
  EXPECT_TRUE(music->isPlaying()) << "a loop is never taken";
  // Its clip lasts 1 s and one frame has passed, so it can't have ended by itself.
  EXPECT_FALSE(first->isPlaying()) << "the oldest one-shot went first";
  EXPECT_TRUE(effects->isPlaying());
}

TEST(SilentAudio, SourcesWithoutAnAudioSystemDoNothing) {
  Runtime rt;
  AudioSource* source = makeSource();
  source->setClip(tone(440.0, 0.25f));
  source->play();
  source->playOneShot(source->clip());
  EXPECT_FALSE(source->isPlaying());
  // The two frames below last 0.25 s, past this delay, so a start that was merely postponed would
  // show.
  source->playDelayed(0.125f);
  rt.frame(kStep);
  rt.frame(kStep);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);
}

}  // namespace
