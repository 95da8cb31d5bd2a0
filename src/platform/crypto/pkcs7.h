#pragma once
// PKCS #7 padding: always adds 1..blockSize bytes, each holding the count added.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng::crypto {

// `data` followed by its padding; blockSize must be 1..255.
std::vector<uint8_t> pkcs7Pad(std::span<const uint8_t> data, size_t blockSize);

// Length of the data before the padding, or nothing when `padded` is not a whole number of
// blocks or its padding is malformed (count 0, count above blockSize, or bytes that disagree).
std::optional<size_t> pkcs7UnpaddedSize(std::span<const uint8_t> padded, size_t blockSize);

}  // namespace eng::crypto
