/*
 * Stretches a password into a key by running one HMAC-SHA1 chain per 20-byte output block and
 * joining the results. A single HMAC object keyed with the password serves all the chains.
 */
#include "platform/crypto/pbkdf2.h"

#include <algorithm>
#include <array>

#include "platform/crypto/bytes.h"
#include "platform/crypto/hmac_sha1.h"

namespace eng::crypto {

std::optional<std::vector<uint8_t>> pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                                   uint32_t iterations, size_t length) {
  constexpr size_t h = HmacSha1::MacSize;
  constexpr uint64_t kMaxBlocks = 0xFFFFFFFFull;
  if (iterations == 0) return std::nullopt;
  // Compares by division, because rounding the length up by addition could wrap near the top of
  // size_t.
  if (length / h > kMaxBlocks || (length / h == kMaxBlocks && length % h != 0)) return std::nullopt;

  HmacSha1 prf(password);
  std::vector<uint8_t> out(length);
  uint32_t blockIndex = 1;
  for (size_t offset = 0; offset < length; offset += h, ++blockIndex) {
    const std::array<uint8_t, 4> indexBytes = {static_cast<uint8_t>(blockIndex >> 24),
                                               static_cast<uint8_t>(blockIndex >> 16),
                                               static_cast<uint8_t>(blockIndex >> 8), static_cast<uint8_t>(blockIndex)};
    prf.reset();
    prf.update(salt);
    prf.update(indexBytes);
    HmacSha1::Mac u = prf.finish();
    HmacSha1::Mac t = u;
    for (uint32_t i = 1; i < iterations; ++i) {
      // No reset() is needed, as finish() has already returned the object to its keyed state.
      prf.update(u);
      u = prf.finish();
      for (size_t j = 0; j < h; ++j) t[j] ^= u[j];
    }
    // The last block may be cut: a length of 50 takes 20, 20 and then 10 bytes.
    const size_t take = std::min(h, length - offset);
    std::copy_n(t.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(offset));
    wipe(u);
    wipe(t);
  }
  return out;
}

}  // namespace eng::crypto
