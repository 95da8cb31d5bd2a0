#pragma once
// Values of the remote configuration and the rules for reading them. A fetched document is one
// JSON object of key to value. A key's value is read with one type; a fetched value of another
// type does not count, and the key's registered default answers instead (or a zero value when
// the key has none):
//   text     <- a JSON string
//   integer  <- a JSON integer (64-bit; larger unsigned values keep their low 64 bits)
//   double   <- any JSON number
//   bool     <- true or false
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/remote_default.h"

namespace eng {

using RemoteValues = std::map<std::string, nlohmann::json, std::less<>>;

// The fetched values of a response body; nothing unless it is one JSON object.
std::optional<RemoteValues> parseRemoteValues(std::string_view body);

class RemoteValue {
 public:
  RemoteValue() = default;
  RemoteValue(std::optional<nlohmann::json> fetched, std::optional<RemoteDefault> fallback);

  std::string asString() const;
  int64_t asLong() const;
  double asDouble() const;
  bool asBool() const;

  bool hasFetched() const { return fetched_.has_value(); }

 private:
  std::optional<nlohmann::json> fetched_;
  std::optional<RemoteDefault> default_;
};

}  // namespace eng
