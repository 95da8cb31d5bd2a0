#pragma once
// The defaults a game registers for its remote configuration keys; kept apart from the fetched
// values so that code which only lists defaults does not read the JSON library.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// A registered default: text, 32-bit integer, float or bool.
using RemoteDefault = std::variant<std::string, int32_t, float, bool>;

struct RemoteDefaultEntry {
  std::string key;
  RemoteDefault value;
};
using RemoteDefaults = std::vector<RemoteDefaultEntry>;

}  // namespace eng
