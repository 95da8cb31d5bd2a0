/*
 * Adds and checks block padding; the check only returns a length and leaves cutting the buffer to
 * the caller.
 */
#include "platform/crypto/pkcs7.h"

namespace eng::crypto {

std::vector<uint8_t> pkcs7Pad(std::span<const uint8_t> data, size_t blockSize) {
  // With 32-byte blocks, 30 bytes get 2 more and 32 bytes get a whole extra block, so the last
  // byte is always a count.
  const size_t count = blockSize - data.size() % blockSize;
  std::vector<uint8_t> out;
  out.reserve(data.size() + count);
  out.assign(data.begin(), data.end());
  out.insert(out.end(), count, static_cast<uint8_t>(count));
  return out;
}

std::optional<size_t> pkcs7UnpaddedSize(std::span<const uint8_t> padded, size_t blockSize) {
  if (padded.empty() || padded.size() % blockSize != 0) return std::nullopt;
  const size_t count = padded.back();
  if (count == 0 || count > blockSize) return std::nullopt;
  // Look at every padding byte before deciding, so the check does not stop early.
  uint8_t mismatch = 0;
  for (size_t i = padded.size() - count; i < padded.size(); ++i) mismatch |= padded[i] ^ static_cast<uint8_t>(count);
  if (mismatch != 0) return std::nullopt;
  return padded.size() - count;
}

}  // namespace eng::crypto
