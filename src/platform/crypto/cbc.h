#pragma once
// Rijndael-256 in CBC mode with PKCS #7 padding to 32-byte blocks.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/rijndael256.h"

namespace eng::crypto {

using Key256 = std::span<const uint8_t, Rijndael256::KeySize>;
using Iv256 = std::span<const uint8_t, Rijndael256::BlockSize>;

// Pads and enciphers; the result is 32 * (floor(n / 32) + 1) bytes for n bytes in.
std::vector<uint8_t> encryptCbc(Key256 key, Iv256 iv, std::span<const uint8_t> plain);

// Deciphers and strips the padding. Nothing when the input is empty, not a whole number of
// blocks, or its padding does not check (a wrong key nearly always lands here).
std::optional<std::vector<uint8_t>> decryptCbc(Key256 key, Iv256 iv, std::span<const uint8_t> cipher);

}  // namespace eng::crypto
