// Playing sounds in steady play must not touch the heap.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "audio/audio_fixture.h"

using allocation_counting::allocations;
using allocation_counting::counting;

using namespace eng;
using namespace audiotest;

namespace {

// A second of play: one-shots every frame, a delayed clip, pitch and volume changes, pauses.
long allocationsDuringPlay(Runtime& rt, AudioSystem& audio, AudioSource& effects, AudioSource& music,
                           const AudioClipPtr& shot, std::vector<float>& mix) {
  allocations = 0;
  counting = true;
  // Eight steps of 0.125 s make the second. The delayed clip is asked for at step 2 and due 0.25 s
  // later, before the pause, which covers just step 5.
  for (int i = 0; i < 8; ++i) {
    effects.setPitch(1.f + 0.1f * static_cast<float>(i % 5));
    effects.playOneShot(shot, 0.5f);
    if (i == 2) music.playDelayed(0.25f);
    if (i == 5) audio.setPaused(true);
    if (i == 6) audio.setPaused(false);
    music.setVolume(0.5f + 0.05f * static_cast<float>(i));
    (void)music.isPlaying();
    // The vector's size is passed as the frame count, which fits the buffer only because the
    // loopback output is mono.
    audio.renderLoopback(mix.data(), static_cast<int>(mix.size()));
    rt.frame(kStep);
  }
  // Stopped before returning, so allocations made by the test's own checks are not counted.
  counting = false;
  return allocations.load();
}

void checkSteadyPlay(Runtime& rt, AudioSystem& audio) {
  AudioSource* effects = makeSource("effects");
  AudioSource* music = makeSource("music");
  const AudioClipPtr shot = tone(440.0, 0.2f);
  music->setClip(tone(220.0, 0.5f));
  music->setLoop(true);
  std::vector<float> mix(static_cast<std::size_t>(kStep * kRate) * 2);
  // A warm-up with the same calls: one-time work happens here, so that the second pass measures
  // only steady play.
  allocationsDuringPlay(rt, audio, *effects, *music, shot, mix);  // clips reach the device once
  EXPECT_EQ(allocationsDuringPlay(rt, audio, *effects, *music, shot, mix), 0);
}

TEST_F(SilentTest, SteadyPlayDoesNotAllocate) { checkSteadyPlay(rt, *audio); }

TEST_F(LoopbackTest, SteadyPlayDoesNotAllocate) { checkSteadyPlay(rt, *audio); }

}  // namespace
