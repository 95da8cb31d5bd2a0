#pragma once
// HMAC-SHA1 (RFC 2104). The keyed state is computed once so that repeated MACs under one key,
// as PBKDF2 does thousands of times, cost two compressions each.
#include <span>

#include "platform/crypto/sha1.h"

namespace eng::crypto {

class HmacSha1 {
 public:
  static constexpr size_t MacSize = Sha1::DigestSize;
  using Mac = Sha1::Digest;

  explicit HmacSha1(std::span<const uint8_t> key);

  // Starts a new message under the same key.
  void reset() { current_ = inner_; }
  void update(std::span<const uint8_t> data) { current_.update(data); }
  // Completes the message; the object is then ready for the next one.
  Mac finish();

  static Mac mac(std::span<const uint8_t> key, std::span<const uint8_t> data);

 private:
  Sha1 inner_;  // state after the key xor ipad block
  Sha1 outer_;  // state after the key xor opad block
  Sha1 current_;
};

}  // namespace eng::crypto
