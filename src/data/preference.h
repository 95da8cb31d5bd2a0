#pragma once
// The player's three switches: sound effects, music and vibration.
#include "core/singleton.h"

namespace Kelu {

class Preference : public Singleton<Preference> {
 public:
  static constexpr const char* OPTION_SFX = "OPTION_SFX";
  static constexpr const char* OPTION_MUSIC = "OPTION_MUSIC";
  static constexpr const char* OPTION_VIBRATION = "OPTION_VIBRATION";

  bool SfxOn() const { return sfxOn; }
  bool MusicOn() const { return musicOn; }
  bool VibrationOn() const { return vibrationOn; }
  void SetSfxOn(bool on) { sfxOn = on; }
  void SetMusicOn(bool on) { musicOn = on; }
  void SetVibrationOn(bool on) { vibrationOn = on; }

 private:
  bool sfxOn = true;
  bool musicOn = true;
  bool vibrationOn = true;
};

}  // namespace Kelu
