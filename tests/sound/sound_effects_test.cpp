// Sound effects: the player's switch, missing clips, and the pool of pitched sources on the
// virtual clock.
#include <gtest/gtest.h>

#include "platform/audio/audio_clips.h"
#include "sound/sound_fixture.h"

using namespace soundtest;

namespace {

TEST_F(SoundTest, EffectsSwitchedOffLoadNothingAndPlayNothingUntilSwitchedOn) {
  Prefs().SetSfxOn(false);
  const std::size_t sourcesBefore = Sources().size();
  Sound().PlaySFX("cut");
  Sound().PlaySFX("perfect", 1.2f);
  EXPECT_TRUE(Sound().Dict().empty()) << "no lookup while off";
  EXPECT_EQ(eng::AudioClips::cachedCount(), 0);
  EXPECT_EQ(Sources().size(), sourcesBefore) << "no pitched source taken";
  EXPECT_EQ(audio->busyVoiceCount(), 0);
  if (CanListen()) {
    EXPECT_EQ(Peak(Run(0.25f)), 0.f);
  }

  Prefs().SetSfxOn(true);
  Sound().PlaySFX("cut");
  EXPECT_TRUE(Sound().SfxPlayer()->isPlaying());
  EXPECT_EQ(audio->busyVoiceCount(), 1);
  if (CanListen()) {
    EXPECT_GT(Peak(Run(0.25f)), 0.5f) << "the shipped clip sounds at full level";
  }
}

TEST_F(SoundTest, MissingClipIsReportedOnceAndStaysSilent) {
  const std::size_t sourcesBefore = Sources().size();
  Sound().PlaySFX("no_such_sound");
  Sound().PlaySFX("no_such_sound");
  Sound().PlaySFX("no_such_sound", 1.3f);
  EXPECT_EQ(Sound().GetAudioClip("no_such_sound"), nullptr);

  EXPECT_EQ(log.count("error: Sound/no_such_sound not exist"), 1);
  ASSERT_EQ(Sound().Dict().count("no_such_sound"), 1u) << "the miss is cached";
  EXPECT_EQ(Sound().Dict().at("no_such_sound"), nullptr);
  EXPECT_EQ(Sources().size(), sourcesBefore) << "a missing pitched clip takes no source";
  EXPECT_EQ(audio->busyVoiceCount(), 0);
}

TEST_F(SoundTest, ClipsAreLoadedOncePerKey) {
  const eng::AudioClipPtr first = Sound().GetAudioClip("cut");
  ASSERT_NE(first, nullptr);
  Sound().PlaySFX("cut");
  Sound().PlaySFX("cut", 1.1f);
  EXPECT_EQ(Sound().GetAudioClip("cut"), first);
  EXPECT_EQ(Sound().Dict().size(), 1u);
}

// Streak pitches 1.0 and 1.1 started 0.1 s apart on a 0.5 s clip overlap, so they need two
// sources; one started a second later takes the source released first.
TEST_F(SoundTest, OverlappingPitchedEffectsTakeTheirOwnSourcesAndReuseTheFirstReleased) {
  Sound().Dict()["perfect"] = Tone(880.0, 0.5f);
  const std::size_t shared = Sources().size();

  Sound().PlaySFX("perfect", 1.0f);
  rt->frame(0.1f);
  Sound().PlaySFX("perfect", 1.1f);
  std::vector<eng::AudioSource*> sources = Sources();
  ASSERT_EQ(sources.size(), shared + 2);
  eng::AudioSource* first = sources[shared];
  eng::AudioSource* second = sources[shared + 1];
  EXPECT_FLOAT_EQ(first->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(second->pitch(), 1.1f);
  EXPECT_FLOAT_EQ(Sound().SfxPlayer()->pitch(), 1.f) << "the shared source keeps its pitch";
  EXPECT_TRUE(Sound().PitchedSfxPlayers().empty());

  for (int i = 0; i < 10; ++i) rt->frame(0.1f);  // 1.1 s in: both are back, the first in front
  ASSERT_EQ(Sound().PitchedSfxPlayers().size(), 2u);
  EXPECT_EQ(Sound().PitchedSfxPlayers()[0].get(), first);
  EXPECT_EQ(Sound().PitchedSfxPlayers()[1].get(), second);

  Sound().PlaySFX("perfect", 1.2f);
  EXPECT_EQ(Sources().size(), shared + 2) << "no new source";
  EXPECT_FLOAT_EQ(first->pitch(), 1.2f);
  EXPECT_TRUE(first->isPlaying());
  ASSERT_EQ(Sound().PitchedSfxPlayers().size(), 1u);
  EXPECT_EQ(Sound().PitchedSfxPlayers()[0].get(), second);
}

// A source goes back after the clip's nominal length: not sooner when a high pitch ends the sound
// early, not later when a low pitch is still sounding, and on real time even with the game
// stopped by its time scale.
TEST_F(SoundTest, PitchedSourceReturnsAfterTheNominalLengthOnRealTime) {
  struct Case {
    const char* name;
    float pitch;
    float timeScale;
    bool soundingWhenReturned;
  };
  const Case cases[] = {
      {"high pitch ends early", 2.0f, 1.f, false},
      {"low pitch still sounds", 0.5f, 1.f, true},
      {"game time stopped", 1.5f, 0.f, false},
  };
  Sound().Dict()["perfect"] = Tone(880.0, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt->time().setTimeScale(c.timeScale);
    Sound().PlaySFX("perfect", c.pitch);
    ASSERT_TRUE(Sound().PitchedSfxPlayers().empty());
    eng::AudioSource* source = Sources().back();  // the only pitched source there is

    Run(7 * kStep);
    EXPECT_TRUE(Sound().PitchedSfxPlayers().empty()) << "still held before 0.5 s";
    Run(2 * kStep);
    ASSERT_EQ(Sound().PitchedSfxPlayers().size(), 1u);
    EXPECT_EQ(Sound().PitchedSfxPlayers()[0].get(), source);
    EXPECT_EQ(source->isPlaying(), c.soundingWhenReturned);

    // The next case takes this source from the pool again, silent.
    source->stop();
  }
}

TEST_F(SoundTest, PitchAppliesOnlyToThePitchedEffect) {
  if (!CanListen()) GTEST_SKIP() << "no loopback device to listen to";
  Sound().Dict()["perfect"] = Tone(440.0, 0.5f);
  Sound().Dict()["cut"] = Tone(440.0, 0.5f);
  Sound().PlaySFX("perfect", 1.5f);
  Sound().PlaySFX("cut");
  const std::vector<float> out = Run(0.25f);
  const std::span<const float> middle = std::span<const float>(out).subspan(441, 8820);
  EXPECT_NEAR(AmplitudeAt(middle, 660.0), 0.25, 0.02) << "the pitched effect";
  EXPECT_NEAR(AmplitudeAt(middle, 440.0), 0.25, 0.02) << "the plain effect, unshifted";
}

TEST_F(SoundTest, ManagerDestroyedWhilePitchedSourcesAreOutLeavesNothingBehind) {
  Sound().Dict()["perfect"] = Tone(880.0, 0.5f);
  Sound().PlaySFX("perfect", 1.2f);
  eng::destroy(&Sound().gameObject());
  for (int i = 0; i < 16; ++i) rt->frame(kStep);
  EXPECT_EQ(audio->busyVoiceCount(), 0);
  EXPECT_EQ(tweens->activeCount(), 0) << "the pending hand-back went with the manager";
}

// Sources already on the manager's object: two or more are used as they are (effects, music),
// fewer get two new ones.
TEST_F(SoundTest, CreationUsesTwoSourcesOfItsObject) {
  for (int existing : {0, 1, 2, 3}) {
    SCOPED_TRACE(existing);
    eng::Object* object = eng::Object::create("sound");
    std::vector<eng::AudioSource*> before;
    for (int i = 0; i < existing; ++i) before.push_back(object->addComponent<eng::AudioSource>());
    auto* manager = object->addComponent<Kelu::SoundManager>();

    std::vector<eng::AudioSource*> after;
    object->getComponents(after);
    if (existing >= 2) {
      EXPECT_EQ(after.size(), before.size());
      EXPECT_EQ(manager->SfxPlayer(), before[0]);
      EXPECT_EQ(manager->MusicPlayer(), before[1]);
    } else {
      ASSERT_EQ(after.size(), before.size() + 2);
      EXPECT_EQ(manager->SfxPlayer(), after[before.size()]);
      EXPECT_EQ(manager->MusicPlayer(), after[before.size() + 1]);
    }
    eng::destroy(object);
    rt->frame(kStep);
  }
}

}  // namespace
