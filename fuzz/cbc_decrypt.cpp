// Deciphering arbitrary bytes under a fixed key: whatever passes the padding check must
// encipher back to the very same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/crypto/cbc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::array<uint8_t, 32> key = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  static constexpr std::array<uint8_t, 32> iv = {};
  const std::span<const uint8_t> cipher(data, size);
  const auto plain = eng::crypto::decryptCbc(key, iv, cipher);
  if (!plain) return 0;
  const auto again = eng::crypto::encryptCbc(key, iv, *plain);
  if (!std::equal(again.begin(), again.end(), cipher.begin(), cipher.end())) std::abort();
  return 0;
}
