// Preferences and statistics read from and write to the shared preferences store.
#include <gtest/gtest.h>

#include "data/config.h"
#include "data/preference.h"
#include "data/statistics.h"
#include "data_fixture.h"
#include "platform/storage/key_value_store.h"

namespace {

using eng::storage::KeyValueStore;
using Kelu::Config;
using Kelu::Preference;
using Kelu::Statistics;

// The accessors look the object up on each call, so that no test keeps a reference to one across
// Restart(), which ends the engine it belongs to.
class PreferenceTest : public DataTest {
 protected:
  Preference& Pref() { return *Preference::Instance(); }
  Statistics& Stats() { return *Statistics::Instance(); }
};

TEST_F(PreferenceTest, StoredIntegersReadAsSwitchesAndCounters) {
  struct Case {
    // What the store holds before the start; a key left out tests the default.
    std::vector<std::pair<const char*, KeyValueStore::Value>> stored;
    bool sfx, vibration;
    int playCount;
    bool ratingShown;
  };
  // A switch is on for a positive integer: 2 is on, 0 and -1 are off, and a missing key leaves
  // sound and vibration on. The play count passes through unchanged, even -3. In the last row -0.5
  // must count as missing; cut to 0 it would turn the sound off.
  const Case cases[] = {
      {{}, true, true, 0, false},
      {{{"OPTION_SFX", 0}, {"OPTION_VIBRATION", 0}}, false, false, 0, false},
      {{{"OPTION_SFX", 2}, {"OPTION_VIBRATION", -1}}, true, false, 0, false},
      {{{"OPTION_SFX", -1}, {"PlayCount", 7}, {"RatingRequestShown", 1}}, false, true, 7, true},
      {{{"PlayCount", -3}, {"RatingRequestShown", 5}}, true, true, -3, true},
      {{{"RatingRequestShown", 0}}, true, true, 0, false},
      // Written as floats by another build: whole ones count as their integer, others not at all.
      {{{"OPTION_SFX", 0.f}, {"OPTION_VIBRATION", 1.f}, {"PlayCount", 7.f}, {"RatingRequestShown", 1.f}},
       false,
       true,
       7,
       true},
      {{{"OPTION_SFX", -0.5f}, {"PlayCount", 2.5f}}, true, true, 0, false},
  };
  for (const Case& c : cases) {
    // Keys left from the previous case would otherwise hide the defaults.
    rt().services().preferences().deleteAll();
    for (auto& [key, value] : c.stored) {
      // Keeps the stored type, since the float rows are there to test how a float is read.
      if (const int* i = std::get_if<int>(&value))
        rt().services().preferences().setInt(key, *i);
      else
        rt().services().preferences().setFloat(key, std::get<float>(value));
    }
    // The values were put in behind the running objects; the new run has to load them.
    Restart();
    EXPECT_EQ(Pref().SfxOn(), c.sfx);
    EXPECT_EQ(Pref().VibrationOn(), c.vibration);
    EXPECT_EQ(Stats().PlayCount(), c.playCount);
    EXPECT_EQ(Stats().RatingRequestShown(), c.ratingShown);
  }
}

TEST_F(PreferenceTest, MusicFollowsTheRemoteDefaultUntilThePlayerChooses) {
  struct Case {
    // nullopt means the player has made no choice.
    std::optional<int> stored;
    bool remoteDefault;
    // The switch right after the start, and again once SetMusicToDefault() has run.
    bool atStart, afterConfig;
  };
  const Case cases[] = {
      {std::nullopt, true, false, true},  // the remote default is not known at start
      {std::nullopt, false, false, false},
      {0, true, false, false},  // a choice beats the remote default
      {1, false, true, true},
      {3, false, true, true},
  };
  for (const Case& c : cases) {
    rt().services().preferences().deleteAll();
    if (c.stored) rt().services().preferences().setInt(Preference::OPTION_MUSIC, *c.stored);
    Restart();
    EXPECT_EQ(Pref().MusicOn(), c.atStart);
    // Set by hand in place of a fetched configuration. SetMusicToDefault() may take it over only
    // when no choice is stored: with 0 stored and a default of true, music stays off.
    Config::Instance()->DefaultMusic = c.remoteDefault;
    Pref().SetMusicToDefault();
    EXPECT_EQ(Pref().MusicOn(), c.afterConfig);
  }
}

TEST_F(PreferenceTest, SettersWriteTheirKeyAndSurviveARestart) {
  Pref().SetSfxOn(false);
  Pref().SetVibrationOn(false);
  Pref().SetMusicOn(true);
  Stats().SetPlayCount(12);
  Stats().SetRatingRequestShown(true);
  // Comparing the whole store also shows that the setters write no further keys, and that switches
  // are kept as the integers 0 and 1.
  EXPECT_EQ(rt().services().preferences().entries(), (KeyValueStore::Entries{{"OPTION_MUSIC", 1},
                                                                             {"OPTION_SFX", 0},
                                                                             {"OPTION_VIBRATION", 0},
                                                                             {"PlayCount", 12},
                                                                             {"RatingRequestShown", 1}}));
  // The store is a file in the data directory; a new run reads it back.
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "prefs.json"));
  Restart();
  EXPECT_FALSE(Pref().SfxOn());
  EXPECT_FALSE(Pref().VibrationOn());
  EXPECT_TRUE(Pref().MusicOn());
  EXPECT_EQ(Stats().PlayCount(), 12);
  EXPECT_TRUE(Stats().RatingRequestShown());

  // The opposite direction, starting from loaded values: vibration goes from off to on and the
  // rating flag from shown to not shown.
  Pref().SetVibrationOn(true);
  Stats().SetRatingRequestShown(false);
  EXPECT_EQ(rt().services().preferences().getInt("OPTION_VIBRATION"), 1);
  EXPECT_EQ(rt().services().preferences().getInt("RatingRequestShown"), 0);
}

}  // namespace
