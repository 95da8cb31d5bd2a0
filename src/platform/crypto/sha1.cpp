/*
 * Computes SHA-1 over data that may arrive in pieces of any size. update() compresses whole
 * 64-byte blocks straight from the input and keeps the remainder in buffer_, so buffered_ stays
 * below BlockSize between calls. finish() adds the padding and the length, reads the digest out of
 * state_ and resets the object for a new message.
 */
#include "platform/crypto/sha1.h"

#include <algorithm>
#include <cstring>

namespace eng::crypto {
namespace {

// n must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
constexpr uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

uint32_t loadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

void Sha1::reset() {
  state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  buffered_ = 0;
  totalBytes_ = 0;
}

void Sha1::compress(const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = loadBigEndian(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      // Each bit of b chooses between c and d: a 1 takes the bit from c, a 0 from d.
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      // Majority vote: a bit is set when at least two of b, c and d have it.
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    uint32_t temp = rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = temp;
  }
  // Adding to the previous state, not replacing it, carries the effect of earlier blocks forward.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1::update(std::span<const uint8_t> data) {
  const uint8_t* p = data.data();
  size_t left = data.size();
  if (left == 0) return;  // an empty span may carry a null pointer
  totalBytes_ += left;
  // Pending bytes come first in the message, so they must be completed first: with 60 buffered and
  // 10 new, 4 fill the block and 6 are stored at the end.
  if (buffered_ > 0) {
    size_t take = std::min(left, BlockSize - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, take);
    buffered_ += take;
    p += take;
    left -= take;
    if (buffered_ < BlockSize) return;
    compress(buffer_.data());
    buffered_ = 0;
  }
  for (; left >= BlockSize; p += BlockSize, left -= BlockSize) compress(p);
  if (left > 0) {
    std::memcpy(buffer_.data(), p, left);
    buffered_ = left;
  }
}

Sha1::Digest Sha1::finish() {
  const uint64_t bitLength = totalBytes_ * 8;
  buffer_[buffered_++] = 0x80;
  // The length needs the last 8 bytes. 55 pending bytes plus 0x80 just fit; with 56 the block is
  // zero-filled and the length goes into an extra one.
  if (buffered_ > BlockSize - 8) {
    std::memset(buffer_.data() + buffered_, 0, BlockSize - buffered_);
    compress(buffer_.data());
    buffered_ = 0;
  }
  std::memset(buffer_.data() + buffered_, 0, BlockSize - 8 - buffered_);
  // Stores the length big-endian, with the lowest byte last.
  for (int i = 0; i < 8; ++i) buffer_[BlockSize - 1 - i] = static_cast<uint8_t>(bitLength >> (8 * i));
  compress(buffer_.data());

  Digest digest;
  for (size_t i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
  reset();
  return digest;
}

Sha1::Digest Sha1::hash(std::span<const uint8_t> data) {
  Sha1 sha;
  sha.update(data);
  return sha.finish();
}

}  // namespace eng::crypto
