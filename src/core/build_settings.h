#pragma once
// Values the build supplies (CMake cache settings ZANDOR_SAVE_PASSPHRASE, ZANDOR_AD_APP_KEY,
// ZANDOR_STORE_HOST, and the definitions ZANDOR_SOCIAL_PAGE_APP_LINK / ZANDOR_SOCIAL_PAGE_WEB_URL). The defaults below
// are the only ones: CMake passes a value only when a build sets one, so nothing else repeats them.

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
  // The publisher's social-network page: the app's own link first, the web page as a fallback.
#if defined(ZANDOR_SOCIAL_PAGE_APP_LINK)
  static constexpr const char* SOCIAL_PAGE_APP_LINK = ZANDOR_SOCIAL_PAGE_APP_LINK;
#else
  static constexpr const char* SOCIAL_PAGE_APP_LINK = "fb://page/kelugames";
#endif
#if defined(ZANDOR_SOCIAL_PAGE_WEB_URL)
  static constexpr const char* SOCIAL_PAGE_WEB_URL = ZANDOR_SOCIAL_PAGE_WEB_URL;
#else
  static constexpr const char* SOCIAL_PAGE_WEB_URL = "https://www.facebook.com/kelugames";
#endif
  // Scheme and host of the app store whose details page the rating popup opens.
#if defined(ZANDOR_STORE_HOST_VALUE)
  static constexpr const char* STORE_HOST = ZANDOR_STORE_HOST_VALUE;
#else
  static constexpr const char* STORE_HOST = "https://play.google.com";
#endif
};

}  // namespace Kelu
