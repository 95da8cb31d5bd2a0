/*
 * Turns hex text into bytes and back; it reads both cases and writes lower case.
 */
#pragma once
// Hex text <-> bytes for writing test vectors the way the RFCs print them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testhex {

inline std::vector<uint8_t> bytes(std::string_view hex) {
  auto nibble = [](char c) -> uint8_t {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    // Any other character is taken for A to F without a check, so the text must be plain hex.
    return static_cast<uint8_t>(c - 'A' + 10);
  };
  std::vector<uint8_t> out;
  // Stops before a single digit left at the end: "abc" gives one byte, 0xab.
  for (size_t i = 0; i + 1 < hex.size();) {
    // Spaces may stand between pairs but not inside one, as only the first place of a pair is
    // tested.
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    i += 2;
  }
  return out;
}

inline std::string text(std::span<const uint8_t> data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace testhex
