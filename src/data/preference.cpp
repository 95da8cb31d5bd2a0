/*
 * Keeps the three switches in memory, so reading one costs no store access, and passes each change
 * to the store at once. Waking loads the stored values and installs the hook through which Utils
 * asks about vibration.
 */
#include "data/preference.h"

#include "core/need.h"
#include "core/utils.h"
#include "data/config.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/key_value_store.h"

namespace Kelu {
namespace {

eng::storage::KeyValueStore& Store() { return eng::Runtime::current().services().preferences(); }

void Log(const char* event) {
  if (Preference::EventLogger) Preference::EventLogger(event);
}

}  // namespace

void Preference::awake() {
  // The lambda captures nothing, so it fits a plain function pointer, and it looks the instance up
  // on each call. During shutdown the instance is null and vibration is refused.
  Utils::VibrationAllowed = [] {
    const Preference* preference = Preference::Instance();
    return preference && preference->VibrationOn();
  };
  sfxOn = Store().getInt(OPTION_SFX, 1) > 0;
  SetMusicToDefault();
  vibrationOn = Store().getInt(OPTION_VIBRATION, 1) > 0;
}

void Preference::SetSfxOn(bool on) {
  sfxOn = on;
  Store().setInt(OPTION_SFX, on ? 1 : 0);
  Log(on ? "settings_sound_on" : "settings_sound_off");
}

void Preference::SetMusicOn(bool on) {
  musicOn = on;
  // Once the key exists, SetMusicToDefault keeps to it, even when the choice was off.
  Store().setInt(OPTION_MUSIC, on ? 1 : 0);
}

void Preference::SetVibrationOn(bool on) {
  vibrationOn = on;
  Store().setInt(OPTION_VIBRATION, on ? 1 : 0);
  Log(on ? "settings_vibrate_on" : "settings_vibrate_off");
}

void Preference::SetMusicToDefault() {
  if (Store().hasKey(OPTION_MUSIC)) {
    musicOn = Store().getInt(OPTION_MUSIC) > 0;
    return;
  }
  const Config* config = KELU_NEED(Config);
  // Without a Config, music is off.
  musicOn = config && config->DefaultMusic;
}

void Preference::onApplicationPause(bool paused) {
  if (paused) eng::Runtime::current().services().files().flush();
}

void Preference::onApplicationQuit() {
  eng::Runtime::current().services().files().flush();
  Singleton<Preference>::onApplicationQuit();
}

}  // namespace Kelu
