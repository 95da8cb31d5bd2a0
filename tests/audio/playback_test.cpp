// What comes out of the loopback device: pitch, overlapping one-shots, endings, delays, pauses.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "audio/audio_fixture.h"
#include "audio/signal.h"

using namespace eng;
using namespace audiotest;

namespace {

// Plays tones through the loopback device and measures the samples that come back, so pitch,
// length, level and timing are checked on real output. A test sets up sources, takes a buffer from
// render() or run(), and hands it to helpers that find the sounding stretch, the frequency, the
// peak or the strength of one tone. Where a test goes through several cases, each case destroys
// its objects and runs a frame before the next, or its sound would leak into the following
// buffers.
std::span<const float> window(const std::vector<float>& x, float from, float seconds) {
  const auto first = static_cast<std::size_t>(std::lround(from * kRate));
  const auto count = static_cast<std::size_t>(std::lround(seconds * kRate));
  // subspan has undefined behaviour past the end, so from + seconds must lie within x. The result
  // is a view and must not outlive the vector.
  return std::span<const float>(x).subspan(first, count);
}

TEST_F(LoopbackTest, PitchScalesFrequencyAndShortensTheSound) {
  struct Case {
    const char* name;
    bool oneShot;
    float pitch;
  };
  // At 1.5 the 0.4 s tone should last 0.267 s and sound at 660 Hz; at 0.75 it should last 0.533 s
  // and sound at 330 Hz.
  const Case cases[] = {
      {"own clip at 1", false, 1.f},
      {"own clip at 1.5", false, 1.5f},
      {"one-shot at 1.5", true, 1.5f},
      {"own clip at 0.75", false, 0.75f},
  };
  const AudioClipPtr clip = tone(440.0, 0.4f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* source = makeSource();
    source->setPitch(c.pitch);
    if (c.oneShot) {
      source->playOneShot(clip);
    } else {
      source->setClip(clip);
      source->play();
    }
    EXPECT_TRUE(source->isPlaying());
    const std::vector<float> out = render(0.4f / c.pitch + 0.2f);
    const Range sound = soundingRange(out);
    ASSERT_FALSE(sound.empty());
    EXPECT_LT(sound.first, 48u) << "starts with the first mix";
    EXPECT_NEAR(static_cast<double>(sound.size()) / kRate, 0.4 / c.pitch, 0.005);
    // Leaves out 480 samples at each end, so the onset and the end don't disturb the pitch. This
    // needs at least 960 sounding samples, as the subtraction is unsigned.
    const auto middle = std::span<const float>(out).subspan(sound.first + 480, sound.size() - 960);
    EXPECT_NEAR(frequency(middle, kRate), 440.0 * c.pitch, 440.0 * c.pitch * 0.003);
    EXPECT_FALSE(source->isPlaying()) << "the sound has ended";
    destroy(&source->gameObject());
    rt.frame(kStep);
  }
}

TEST_F(LoopbackTest, OneShotsAndTheOwnClipOverlapWithoutCuttingEachOtherOff) {
  AudioSource* source = makeSource();
  const AudioClipPtr a = tone(440.0, 1.f), b = tone(660.0, 1.f), own = tone(880.0, 1.f);

  source->playOneShot(a);
  // The temporary buffer lives until the whole expression is done. A 0.1 s window holds 44, 66 and
  // 88 whole cycles of the three tones, so none leaks into another's reading.
  const double solo = amplitudeAt(window(render(0.1f), 0.f, 0.1f), 440.0, kRate);
  // The later tolerances are fractions of solo; with solo at zero, pure silence would satisfy
  // them.
  ASSERT_GT(solo, 0.1);

  source->playOneShot(b);
  const std::vector<float> two = render(0.1f);
  EXPECT_NEAR(amplitudeAt(two, 440.0, kRate), solo, solo * 0.05) << "the first one-shot plays on";
  EXPECT_NEAR(amplitudeAt(two, 660.0, kRate), solo, solo * 0.05);

  source->setClip(own);
  source->play();
  const std::vector<float> three = render(0.1f);
  for (double hz : {440.0, 660.0, 880.0}) EXPECT_NEAR(amplitudeAt(three, hz, kRate), solo, solo * 0.05) << hz;

  // Playing the own clip again restarts only that clip.
  source->play();
  const std::vector<float> again = render(0.1f);
  for (double hz : {440.0, 660.0, 880.0}) EXPECT_NEAR(amplitudeAt(again, hz, kRate), solo, solo * 0.05) << hz;
  // Two one-shots and the own clip. Just 0.4 s of the 1 s tones has been rendered, so none has
  // ended by itself, and a fourth voice would mean the restart left the old one running.
  EXPECT_EQ(audio->busyVoiceCount(), 3);
}

// Copies begun before the same render start in step, so their samples add and the rms doubles.
// Tones out of step would add up to less.
TEST_F(LoopbackTest, TwoCopiesOfOneClipAddUp) {
  AudioSource* source = makeSource();
  const AudioClipPtr clip = tone(440.0, 0.5f);
  source->playOneShot(clip);
  const double once = rms(render(0.2f));
  // The first copy still has 0.3 s to go and would otherwise sound under the next two.
  source->stop();
  source->playOneShot(clip);
  source->playOneShot(clip);
  const double twice = rms(render(0.2f));
  EXPECT_NEAR(twice / once, 2.0, 0.05);
}

TEST_F(LoopbackTest, AFinishedSoundReportsNotPlayingWhileALoopGoesOn) {
  AudioSource* once = makeSource("once");
  AudioSource* shot = makeSource("shot");
  AudioSource* looped = makeSource("looped");
  once->setClip(tone(440.0, 0.25f));
  once->play();
  shot->playOneShot(tone(550.0, 0.25f));
  looped->setClip(tone(660.0, 0.25f));
  looped->setLoop(true);
  looped->play();
  EXPECT_TRUE(once->isPlaying());
  EXPECT_TRUE(shot->isPlaying()) << "a one-shot counts as playing";

  const std::vector<float> out = run(1.f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_EQ(audio->busyVoiceCount(), 1) << "finished voices go back to the pool";
  // By 0.75 s the two single sounds are long over. The window holds 165 cycles of 660 Hz and 110
  // of 440 Hz, so the loop can't show up as a false 440 Hz reading.
  const auto tail = window(out, 0.75f, 0.25f);
  EXPECT_NEAR(amplitudeAt(tail, 660.0, kRate), 0.25, 0.03) << "the loop still sounds";
  EXPECT_LT(amplitudeAt(tail, 440.0, kRate), 0.01);

  // Turning the loop off lets the current pass finish.
  looped->setLoop(false);
  run(0.375f);
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_LT(peak(render(0.1f)), 1e-4f);
}

TEST_F(LoopbackTest, PlayDelayedStartsAfterTheDelayInGameTime) {
  struct Case {
    float timeScale;
    float expectedStart;  // seconds of real time
  };
  // At half speed 0.25 s of game time takes 0.5 s of real time. The sound itself still lasts 0.25
  // s, as the time scale stretches the wait but not the playback.
  for (const Case c : {Case{1.f, 0.25f}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.timeScale);
    rt.time().setTimeScale(c.timeScale);
    AudioSource* source = makeSource();
    source->setClip(tone(440.0, 0.25f));
    source->playDelayed(0.25f);
    EXPECT_TRUE(source->isPlaying()) << "waiting counts as playing";
    const std::vector<float> out = run(1.f);
    const Range sound = soundingRange(out);
    ASSERT_FALSE(sound.empty());
    EXPECT_NEAR(static_cast<double>(sound.first) / kRate, c.expectedStart, 0.002);
    EXPECT_NEAR(static_cast<double>(sound.size()) / kRate, 0.25, 0.005);
    destroy(&source->gameObject());
    rt.frame(kStep);
  }
}

TEST_F(LoopbackTest, StopCancelsADelayedPlay) {
  AudioSource* source = makeSource();
  source->setClip(tone(440.0, 0.25f));
  source->playDelayed(0.25f);
  run(0.125f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(peak(run(0.75f)), 1e-4f);
}

TEST_F(LoopbackTest, SoundStopsWithItsObjectOrComponent) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> end;
  };
  const Case cases[] = {
      {"object deactivated", [](AudioSource& s) { s.gameObject().setActive(false); }},
      {"parent deactivated", [](AudioSource& s) { s.gameObject().parent()->setActive(false); }},
      {"component disabled", [](AudioSource& s) { s.setEnabled(false); }},
      {"object destroyed", [](AudioSource& s) { destroy(&s.gameObject()); }},
      {"component destroyed", [](AudioSource& s) { destroy(&s); }},
  };
  const AudioClipPtr clip = tone(440.0, 0.25f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* parent = Object::create("parent");
    AudioSource* source = Object::create("speaker", parent)->addComponent<AudioSource>();
    source->setClip(clip);
    // Without the loop the 0.25 s clip would end by itself, and the silence after the action would
    // prove nothing.
    source->setLoop(true);
    source->play();
    source->playOneShot(clip);
    ASSERT_GT(peak(run(0.25f)), 0.1f);
    c.end(*source);
    rt.frame(kStep);  // destroys take effect at the end of a frame
    EXPECT_LT(peak(render(0.25f)), 1e-4f);
    EXPECT_EQ(audio->busyVoiceCount(), 0);
    // The source may be gone by now, so the clean-up goes through the parent and doesn't touch it.
    destroy(parent);
    rt.frame(kStep);
  }
}

TEST_F(LoopbackTest, PausesHoldTheSoundWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(LoopbackTest&, AudioSource&, bool)> pause;
    // Pausing the source makes isPlaying() false, while a pause of the game or the app leaves it
    // true.
    bool playingWhilePaused;
  };
  const Case cases[] = {
      {"source paused", [](LoopbackTest&, AudioSource& s, bool p) { p ? s.pause() : s.unPause(); }, false},
      {"game paused", [](LoopbackTest& t, AudioSource&, bool p) { t.audio->setPaused(p); }, true},
      {"app paused", [](LoopbackTest& t, AudioSource&, bool p) { t.rt.setPaused(p); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* source = makeSource();
    source->setClip(tone(440.0, 1.f));
    source->play();
    source->playOneShot(tone(660.0, 1.f));
    run(0.25f);
    const float at = source->time();
    EXPECT_NEAR(at, 0.25f, 0.01f);

    c.pause(*this, *source, true);
    EXPECT_LT(peak(run(0.5f)), 1e-4f) << "own clip and one-shot are both held";
    EXPECT_EQ(source->isPlaying(), c.playingWhilePaused);
    EXPECT_NEAR(source->time(), at, 0.001f);

    c.pause(*this, *source, false);
    // Ends at 0.75 s of the 1 s clips. Had the paused 0.5 s counted, they would be over by now.
    const std::vector<float> resumed = run(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(amplitudeAt(window(resumed, 0.f, 0.5f), 440.0, kRate), 0.25, 0.03);
    EXPECT_NEAR(amplitudeAt(window(resumed, 0.f, 0.5f), 660.0, kRate), 0.25, 0.03);
    EXPECT_NEAR(source->time(), at + 0.5f, 0.01f) << "picks up where it stopped";
    destroy(&source->gameObject());
    rt.frame(kStep);
  }
}

TEST_F(LoopbackTest, ADelayedPlayWaitsOutAPause) {
  AudioSource* source = makeSource();
  source->setClip(tone(440.0, 0.25f));
  source->playDelayed(0.25f);
  run(0.125f);
  audio->setPaused(true);
  run(1.f);
  audio->setPaused(false);
  // This buffer begins at the moment of resuming, so the sound should start after the 0.125 s left
  // of the delay, whatever the length of the pause.
  const Range sound = soundingRange(run(1.f));
  ASSERT_FALSE(sound.empty());
  EXPECT_NEAR(static_cast<double>(sound.first) / kRate, 0.125, 0.002) << "the rest of the delay";
}

TEST_F(LoopbackTest, VolumeMuteAndMasterVolumeScaleTheOutput) {
  struct Case {
    const char* name;
    std::function<void(LoopbackTest&, AudioSource&, const AudioClipPtr&)> play;
    double ratio;
  };
  const Case cases[] = {
      {"volume 0.5",
       [](LoopbackTest&, AudioSource& s, const AudioClipPtr& c) {
         s.setVolume(0.5f);
         s.playOneShot(c);
       },
       0.5},
      {"one-shot scale 0.5", [](LoopbackTest&, AudioSource& s, const AudioClipPtr& c) { s.playOneShot(c, 0.5f); }, 0.5},
      {"volume set while playing",
       [](LoopbackTest&, AudioSource& s, const AudioClipPtr& c) {
         s.playOneShot(c);
         // Set after the one-shot has begun, so it must reach a voice already playing.
         s.setVolume(0.25f);
       },
       0.25},
      {"muted",
       [](LoopbackTest&, AudioSource& s, const AudioClipPtr& c) {
         s.playOneShot(c);
         s.setMute(true);
       },
       0.0},
      {"master 0.5",
       [](LoopbackTest& t, AudioSource& s, const AudioClipPtr& c) {
         t.audio->setVolume(0.5f);
         s.playOneShot(c);
       },
       0.5},
  };
  const AudioClipPtr clip = tone(440.0, 0.5f);
  AudioSource* reference = makeSource();
  reference->playOneShot(clip);
  const double full = rms(render(0.2f));
  reference->stop();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* source = makeSource();
    c.play(*this, *source, clip);
    EXPECT_NEAR(rms(render(0.2f)) / full, c.ratio, 0.02);
    EXPECT_TRUE(source->isPlaying()) << "muted sound still plays";
    // The master volume belongs to the audio system and would outlive the source, halving whatever
    // is played next.
    audio->setVolume(1.f);
    destroy(&source->gameObject());
    rt.frame(kStep);
  }
}

}  // namespace
