#pragma once
// Unpredictable bytes from the operating system's cryptographic generator.
// Not the game's seedable random source: this one cannot be replayed, by design.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng::crypto {

// Fills the whole buffer; false when the system generator could not be read.
[[nodiscard]] bool fill(std::span<uint8_t> out);

// `size` fresh bytes, or nothing when the system generator could not be read.
std::optional<std::vector<uint8_t>> randomBytes(size_t size);

}  // namespace eng::crypto
