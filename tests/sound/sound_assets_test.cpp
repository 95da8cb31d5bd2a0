// The shipped clips: every key the game plays has one, and each is a short, clean, full-level
// mono sound that starts and ends at silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sound/sound_fixture.h"

using namespace soundtest;

namespace {

struct Expected {
  const char* key;
  float minSeconds;
  float maxSeconds;
};

// Every key played through PlaySFX, with the length its sound should have.
constexpr Expected kKeys[] = {
    {"cut", 0.1f, 0.5f},          {"perfect", 0.3f, 1.5f},
    {"impact", 0.2f, 1.0f},       {"level_complete", 0.6f, 2.5f},
    {"coin_collect", 0.2f, 1.5f}, {"box_complete", 0.1f, 0.8f},
    {"coin_spend", 0.3f, 1.5f},   {"equip", 0.02f, 0.3f},
};

TEST_F(SoundTest, EveryPlayedKeyHasAShortCleanClip) {
  for (const Expected& e : kKeys) {
    SCOPED_TRACE(e.key);
    const eng::AudioClipPtr clip = Sound().GetAudioClip(e.key);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);

    const auto samples = clip->samples();
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 * 0.8) << "normalised near full level";
    EXPECT_LT(peak, 32767) << "not clipped";
    // Faded at both ends, so starting or stopping it does not click.
    EXPECT_LT(std::abs(static_cast<int>(samples.front())), 300);
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), 300);
  }
  for (const auto& line : log.lines) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

}  // namespace
