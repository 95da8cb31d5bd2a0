#pragma once
// The player's three switches: sound effects, music and vibration, each one integer in the
// preferences store (1 on, 0 off; any value above 0 reads as on). Music has no default of its
// own: until the player chooses, it follows the remote configuration's default.
#include "core/singleton.h"

namespace Kelu {

class Preference : public Singleton<Preference> {
 public:
  static constexpr const char* OPTION_SFX = "OPTION_SFX";
  static constexpr const char* OPTION_MUSIC = "OPTION_MUSIC";
  static constexpr const char* OPTION_VIBRATION = "OPTION_VIBRATION";

  bool SfxOn() const { return sfxOn; }
  void SetSfxOn(bool on);
  bool MusicOn() const { return musicOn; }
  void SetMusicOn(bool on);
  bool VibrationOn() const { return vibrationOn; }
  void SetVibrationOn(bool on);

  // The stored choice if the player made one, else Config's DefaultMusic. Runs again once the
  // remote configuration has been applied.
  void SetMusicToDefault();

  void awake() override;
  // Every switch is written off the frame; these wait for those writes.
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  // Where a change of a switch is reported as an analytics event. The analytics service sits
  // above this folder and puts its logger here when it wakes; until then nothing is reported.
  static inline void (*EventLogger)(const char* event) = nullptr;

 private:
  bool sfxOn = true;
  bool musicOn = true;
  bool vibrationOn = true;
};

}  // namespace Kelu
