#pragma once
// Base64 with the standard alphabet (RFC 4648 section 4): "+" and "/", "=" padding, no line breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

std::string base64Encode(std::span<const uint8_t> data);

// Strict: the length must be a multiple of 4, only alphabet characters, at most two "=" and
// only at the end, and the unused bits before the padding must be zero (so every byte string
// has exactly one accepted text). Whitespace is rejected. Nothing on any violation.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace eng::crypto
