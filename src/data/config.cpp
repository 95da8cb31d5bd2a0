/*
 * Settles the configuration once, by one of two routes. Init registers the defaults and starts a
 * fetch, whose completion copies the remote values over the fields; StartWithBuiltInValues leaves
 * the fields as they are. Both routes post to the main thread and share the handled flag, so the
 * first to arrive wins and the other does nothing. Either way the settled services start before
 * the main scenes are requested.
 */
#include "data/config.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <variant>

#include "core/event_manager.h"
#include "core/need.h"
#include "data/preference.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace Kelu {
namespace {

// A user property must never stop the start: a failure is logged and the start goes on.
void SetUserProperty(const std::string& name, const std::string& value) {
  try {
    eng::Runtime::current().services().analytics().setUserProperty(name, value);
  } catch (const std::exception& e) {
    eng::log::error("[Config] setting the analytics user property " + name + " failed: " + e.what());
  } catch (...) {
    eng::log::error("[Config] setting the analytics user property " + name + " failed");
  }
}

int ReadInt(const eng::RemoteConfigService& rc, const char* key) {
  // The cut comes before any minimum is checked: a remote 4294967297 (2^32 + 1) reads as 1.
  return static_cast<int32_t>(rc.getValue(key).asLong());  // the low 32 bits
}

float ReadFloat(const eng::RemoteConfigService& rc, const char* key) {
  const double value = rc.getValue(key).asDouble();
  // Converting a double beyond float's range is undefined in C++, so such values become infinity
  // by hand. NaN fails both tests and stays NaN.
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Remote values that would break the economy (a reward multiplier that pays nothing or takes
// coins, a negative capping time, a count of games below one) are not used: the key's registered
// default holds instead, and the log says so.
template <class T>
T RegisteredDefault(const char* key) {
  // std::get throws if the entry holds another type than T, so callers must ask for the type the
  // table registers. A key that is not in the table gives zero.
  for (const eng::RemoteDefaultEntry& entry : Config::DefaultTable())
    if (entry.key == key) return std::get<T>(entry.value);
  return T{};
}

template <class T>
T AtLeast(const char* key, T value, T minimum) {
  // NaN fails this comparison as well and so is replaced. A remote reward_multiplier of 0 is below
  // 1 and becomes the registered 2, while an infinite capping time passes.
  if (value >= minimum) return value;
  const T fallback = RegisteredDefault<T>(key);
  char text[160];
  std::snprintf(text, sizeof text, "[Config] remote \"%s\" is %g, below %g; using its default %g", key,
                static_cast<double>(value), static_cast<double>(minimum), static_cast<double>(fallback));
  eng::log::warning(text);
  return fallback;
}

// Runs `fn` on the given config in the main thread's next frame, unless it is gone by then.
void OnMainThread(eng::Ref<Config> config, void (Config::*fn)()) {
  eng::Runtime* rt = eng::Runtime::currentOrNull();
  // With no runtime there is no main-thread queue, so the call is dropped.
  if (!rt) return;
  rt->postToMainThread([self = std::move(config), fn] {
    if (Config* c = self.get()) (c->*fn)();
  });
}

}  // namespace

eng::RemoteDefaults Config::DefaultTable() {
  // The exact literal types matter, because the fallback lookup reads an entry by type: 60.0f must
  // stay a float and int32_t{10} an integer.
  return {
      {"ironsource_id", std::string(BuildSettings::DEFAULT_AD_APP_KEY)},
      {"mini_xpromo_width", int32_t{584}},
      {"mini_xpromo_height", int32_t{660}},
      {"mini_xpromo_start_hour", int32_t{-1}},
      {"mini_xpromo_config_url", std::string()},
      {"mini_xpromo_config_version", int32_t{0}},
      {"interstitial_capping_time", 60.0f},
      {"interstitial_reward_capping_time", 30.0f},
      {"first_interstitial_capping_time", 60.0f},
      {"interstitial_as_rewarded_video", false},
      {"games_for_interstitial", int32_t{10}},
      {"games_for_rating", int32_t{10}},
      {"country", int32_t{0}},
      {"reward_multiplier", int32_t{2}},
      {"continue_count_down_time", int32_t{5}},
      {"default_music", false},
      {"safe_in_hold", int32_t{0}},
      {"jump_low", 0.18f},
      {"vibration_duration", int32_t{25}},
      {"vibration_amplitupe", int32_t{100}},
      {"min_layers", int32_t{50}},
      {"max_layers", int32_t{150}},
      {"level_test", false},
      {"orientation_up", false},
  };
}

std::string Config::RoundedDecimal(float value) {
  // 2.5 gives 2 and 3.5 gives 4.
  double rounded = std::nearbyint(static_cast<double>(value));  // the default mode: halves to even
  // -0.4 rounds to -0.0, which compares equal to 0.0, so the assignment replaces it with positive
  // zero.
  if (rounded == 0.0) rounded = 0.0;                            // no "-0"
  // The largest finite float has 39 digits before the point, so the buffer holds it with sign and
  // terminator.
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", rounded);
  return text;
}

void Config::Init() {
  eng::RemoteConfigService& rc = eng::Runtime::current().services().remoteConfig();
  // Registered before the fetch starts, so its completion cannot run ahead of the defaults.
  rc.setDefaults(DefaultTable());
  // The service may report from a thread of its own; the handler touches main-thread objects.
  rc.fetch([self = eng::Ref<Config>(this)](eng::FetchStatus) { OnMainThread(self, &Config::OnFetchCompleted); });
}

void Config::StartWithBuiltInValues() { OnMainThread(eng::Ref<Config>(this), &Config::FinishStart); }

// The fetch status is dropped on the way here, so a failed fetch takes the same path and reads
// whatever values the service then holds.
void Config::OnFetchCompleted() {
  if (handled) return;
  // Set before the work starts, so a repeated completion or a later FinishStart returns at once.
  handled = true;
  eng::RemoteConfigService& rc = eng::Runtime::current().services().remoteConfig();
  rc.activate();

  AdAppKey = rc.getValue("ironsource_id").asString();
  MiniXPromoWidth = ReadInt(rc, "mini_xpromo_width");
  MiniXPromoHeight = ReadInt(rc, "mini_xpromo_height");
  MiniXPromoStartHour = ReadInt(rc, "mini_xpromo_start_hour");
  // Read as the other services would, but nothing here keeps them.
  (void)rc.getValue("mini_xpromo_config_url").asString();
  (void)rc.getValue("mini_xpromo_config_version").asLong();
  (void)rc.getValue("country").asLong();
  InterstitialCappingTime = AtLeast("interstitial_capping_time", ReadFloat(rc, "interstitial_capping_time"), 0.f);
  InterstitialRewardedVideoCappingTime =
      AtLeast("interstitial_reward_capping_time", ReadFloat(rc, "interstitial_reward_capping_time"), 0.f);
  FirstInterstitialCappingTime =
      AtLeast("first_interstitial_capping_time", ReadFloat(rc, "first_interstitial_capping_time"), 0.f);
  InterstitialAsRewadedVideo = rc.getValue("interstitial_as_rewarded_video").asBool();
  GamesForInterstitial = AtLeast<int32_t>("games_for_interstitial", ReadInt(rc, "games_for_interstitial"), 1);
  GamesForRating = AtLeast<int32_t>("games_for_rating", ReadInt(rc, "games_for_rating"), 1);
  RewardMultiplier = AtLeast<int32_t>("reward_multiplier", ReadInt(rc, "reward_multiplier"), 1);
  ContinueCountDownTime = ReadInt(rc, "continue_count_down_time");
  DefaultMusic = rc.getValue("default_music").asBool();
  VibrationDuration = ReadInt(rc, "vibration_duration");
  VibrationAmplitupe = ReadInt(rc, "vibration_amplitupe");
  MinLayers = ReadInt(rc, "min_layers");
  MaxLayers = ReadInt(rc, "max_layers");
  TestLevel = rc.getValue("level_test").asBool();
  OrientationUp = rc.getValue("orientation_up").asBool();

  UpdateUserProperties();
  StartSettledServices();
  // Reports the value after the minimum check: a remote -5 has already become 60, so "60" is sent.
  SetUserProperty("fs_capping", RoundedDecimal(InterstitialCappingTime));
  if (OnMainScenesRequested) OnMainScenesRequested();
}

void Config::FinishStart() {
  if (handled) return;
  // From here on a late fetch is ignored, and its values never replace the built-in ones in
  // mid-game.
  handled = true;
  StartSettledServices();
  if (OnMainScenesRequested) OnMainScenesRequested();
}

void Config::StartSettledServices() {
  // The flag is set and the music default applied before ConfigsLoaded is announced, so listeners
  // find both settled. On the fetch route the fields must already be copied, since the music
  // default and the ad key are read from them here.
  Initialized = true;
  if (Preference* preference = KELU_NEED(Preference)) preference->SetMusicToDefault();
  if (EventManager* bus = KELU_NEED(EventManager)) bus->Annouce(EventType::ConfigsLoaded, nullptr);
  if (OnAdsStartRequested) OnAdsStartRequested(AdAppKey);
}

void Config::UpdateUserProperties() { SetUserProperty("level_design", TestLevel ? "test" : "default"); }

}  // namespace Kelu
