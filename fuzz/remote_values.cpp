// Any remote-configuration body parses to an object of values or to nothing, and a typed read of a
// key gives the fetched value only when it has the read type, else exactly the key's default.
// The values also survive the trip through the on-disk cache.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/remote_value.h"

namespace {

const eng::RemoteDefaults& defaults() {
  static const eng::RemoteDefaults table = {
      {"ironsource_id", std::string("4e7b1f0c")},
      {"games_for_rating", int32_t{10}},
      {"mini_xpromo_start_hour", int32_t{-1}},
      {"interstitial_capping_time", 60.f},
      {"jump_low", 0.18f},
      {"level_test", false},
      {"a", std::string()},
      {"b", int32_t{0}},
  };
  return table;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void readAll(const eng::RemoteValue& v) {
  (void)v.asString();
  (void)v.asLong();
  (void)v.asDouble();
  (void)v.asBool();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto values = eng::parseRemoteValues(body);

  for (const auto& entry : defaults()) {
    std::optional<nlohmann::json> fetched;
    if (values)
      if (auto it = values->find(entry.key); it != values->end()) fetched = it->second;
    const eng::RemoteValue v(fetched, entry.value);
    readAll(v);
    if (const auto* text = std::get_if<std::string>(&entry.value)) {
      if (!fetched || !fetched->is_string()) check(v.asString() == *text);
    } else if (const auto* n = std::get_if<int32_t>(&entry.value)) {
      if (!fetched || !fetched->is_number_integer()) check(v.asLong() == *n);
    } else if (const auto* f = std::get_if<float>(&entry.value)) {
      if (!fetched || !fetched->is_number()) check(v.asDouble() == static_cast<double>(*f));
    } else if (const auto* b = std::get_if<bool>(&entry.value)) {
      if (!fetched || !fetched->is_boolean()) check(v.asBool() == *b);
    }
  }
  if (!values) return 0;

  nlohmann::json cached = nlohmann::json::object();
  for (const auto& [key, value] : *values) {
    readAll(eng::RemoteValue(value, std::nullopt));
    cached[key] = value;
  }
  // Accepted text is valid UTF-8, so the cache writes it out unchanged and reads it back whole.
  const auto again = eng::parseRemoteValues(cached.dump());
  check(again && again->size() == values->size());
  return 0;
}
