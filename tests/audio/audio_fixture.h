#pragma once
// Runtimes with an audio system for the tests: a loopback device that the test mixes by hand, or
// the silent device. Time comes only from the frames the test runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace audiotest {

constexpr int kRate = 48000;
constexpr float kStep = 0.125f;  // exact in binary, so frame times add up exactly

inline eng::AudioClipPtr tone(double hz, float seconds, float amplitude = 0.25f, int rate = kRate) {
  std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return eng::AudioClip::fromSamples(samples, 1, rate);
}

inline eng::AudioSource* makeSource(const char* name = "speaker") {
  return eng::Object::create(name)->addComponent<eng::AudioSource>();
}

// Mono loopback output at kRate.
struct LoopbackTest : ::testing::Test {
  eng::Runtime rt;
  std::unique_ptr<eng::AudioSystem> audio;

  void SetUp() override {
    audio = std::make_unique<eng::AudioSystem>(
        eng::AudioDeviceOptions{.output = eng::AudioOutput::Loopback, .sampleRate = kRate, .channels = 1, .voices = 8});
    if (!audio->isLoopback())
      GTEST_SKIP() << "OpenAL offers no loopback device (ALC_SOFT_loopback); nothing to listen to";
  }

  // Mixes the next `seconds` of output without running frames.
  std::vector<float> render(float seconds) {
    std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * kRate)));
    audio->renderLoopback(out.data(), static_cast<int>(out.size()));
    return out;
  }
  // Plays on for `seconds`: each step mixes the sound up to the next frame, then runs that frame.
  std::vector<float> run(float seconds, float dt = kStep) {
    std::vector<float> out;
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) {
      std::vector<float> chunk = render(dt);
      out.insert(out.end(), chunk.begin(), chunk.end());
      rt.frame(dt);
    }
    return out;
  }
};

// The silent device: nothing to hear, but playing states follow the frames.
struct SilentTest : ::testing::Test {
  eng::Runtime rt;
  std::unique_ptr<eng::AudioSystem> audio;

  void SetUp() override {
    audio = std::make_unique<eng::AudioSystem>(eng::AudioDeviceOptions{.output = eng::AudioOutput::None, .voices = 4});
  }
  void frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) rt.frame(dt);
  }
};

}  // namespace audiotest
