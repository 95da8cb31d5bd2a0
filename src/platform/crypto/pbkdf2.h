#pragma once
// PBKDF2 (RFC 8018, formerly RFC 2898) with HMAC-SHA1 as the pseudo-random function.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng::crypto {

// Derives `length` bytes. Nothing when `iterations` is 0 or `length` exceeds the
// RFC's limit of (2^32 - 1) blocks; a length of 0 gives an empty key.
std::optional<std::vector<uint8_t>> pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                   uint32_t iterations, size_t length);

}  // namespace eng::crypto
