#pragma once
// Name ids are kept as a 64-bit FNV-1a hash of the name.
#include <cstdint>
#include <string_view>

namespace eng {

constexpr int64_t tweenNameId(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<int64_t>(h);
}

}  // namespace eng
