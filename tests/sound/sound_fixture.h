#pragma once
// An engine with a loopback sound device (the silent one where OpenAL has no loopback), its own
// preferences file and captured log lines. Time comes only from the frames a test runs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "data/preference.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "services/sound_manager.h"
#include "support/log_capture.h"
#include "support/test_world.h"

namespace soundtest {

constexpr int kRate = 44100;
constexpr float kStep = 0.0625f;  // exact in binary, so frame times add up exactly

inline eng::AudioClipPtr Tone(double hz, float seconds, float amplitude = 0.25f) {
  std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * kRate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
  return eng::AudioClip::fromSamples(samples, 1, kRate);
}

// Amplitude of the sine at `hz` in x (one bin of a discrete Fourier transform).
inline double AmplitudeAt(std::span<const float> x, double hz) {
  double re = 0.0, im = 0.0;
  const double w = 2.0 * std::numbers::pi * hz / kRate;
  for (std::size_t k = 0; k < x.size(); ++k) {
    re += x[k] * std::cos(w * static_cast<double>(k));
    im -= x[k] * std::sin(w * static_cast<double>(k));
  }
  return 2.0 * std::hypot(re, im) / static_cast<double>(x.size());
}

inline float Peak(std::span<const float> x) {
  float p = 0.f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::AudioClips::clear();
    world.options.audio =
        eng::AudioDeviceOptions{.output = eng::AudioOutput::Loopback, .sampleRate = kRate, .channels = 1, .voices = 16};
    world.boot();
    if (!world.engine().audio().isLoopback()) {
      world.options.audio = eng::AudioDeviceOptions{.output = eng::AudioOutput::None, .voices = 16};
      world.restart();
    }
    rt = &world.rt();
    tweens = &world.engine().tweens();
    audio = &world.engine().audio();
  }

  void TearDown() override { world.end(); }

  bool CanListen() const { return audio->isLoopback(); }

  Kelu::SoundManager& Sound() { return *Kelu::SoundManager::Instance(); }
  Kelu::Preference& Prefs() { return *Kelu::Preference::Instance(); }

  // The manager's sources in the order they were added: effects, music, then the pitched ones.
  std::vector<eng::AudioSource*> Sources() {
    std::vector<eng::AudioSource*> out;
    Sound().gameObject().getComponents(out);
    return out;
  }

  // Runs frames for `seconds`, mixing the sound of each frame before it runs.
  std::vector<float> Run(float seconds) {
    std::vector<float> out;
    for (float t = 0.f; t < seconds - 1e-4f; t += kStep) {
      std::vector<float> chunk(static_cast<std::size_t>(std::lround(kStep * kRate)));
      audio->renderLoopback(chunk.data(), static_cast<int>(chunk.size()));
      out.insert(out.end(), chunk.begin(), chunk.end());
      rt->frame(kStep);
    }
    return out;
  }

  LogCapture log;
  TestWorld world{"zandor-sound"};
  eng::Runtime* rt = nullptr;
  eng::Tweens* tweens = nullptr;
  eng::AudioSystem* audio = nullptr;
};

}  // namespace soundtest
