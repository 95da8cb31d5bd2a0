#pragma once
// Values the build supplies (CMake cache settings ZANDOR_SAVE_PASSPHRASE, ZANDOR_AD_APP_KEY);
// the defaults below hold when a build does not set them.

namespace Kelu {

struct BuildSettings {
#if defined(ZANDOR_SAVE_PASSPHRASE_VALUE)
  static constexpr const char* PASSPHASE = ZANDOR_SAVE_PASSPHRASE_VALUE;
#else
  static constexpr const char* PASSPHASE = "Qovr5718";
#endif
#if defined(ZANDOR_AD_APP_KEY_VALUE)
  static constexpr const char* DEFAULT_AD_APP_KEY = ZANDOR_AD_APP_KEY_VALUE;
#else
  static constexpr const char* DEFAULT_AD_APP_KEY = "4e7b1f0c";
#endif
};

}  // namespace Kelu
