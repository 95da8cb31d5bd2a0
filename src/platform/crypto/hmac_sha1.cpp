/*
 * Computes HMAC-SHA1 from three SHA-1 states. The constructor absorbs the key into inner_ and
 * outer_ once, and each message starts from a copy of inner_ held in current_.
 */
#include "platform/crypto/hmac_sha1.h"

#include <algorithm>
#include <array>

#include "platform/crypto/bytes.h"

namespace eng::crypto {

HmacSha1::HmacSha1(std::span<const uint8_t> key) {
  // Zero-filled, so a short key is padded on the right as HMAC requires.
  std::array<uint8_t, Sha1::BlockSize> block{};
  if (key.size() > Sha1::BlockSize) {
    Sha1::Digest hashed = Sha1::hash(key);
    std::copy(hashed.begin(), hashed.end(), block.begin());
    wipe(hashed);
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }

  std::array<uint8_t, Sha1::BlockSize> pad;
  for (size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x36;
  inner_.update(pad);
  for (size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x5c;
  outer_.update(pad);
  wipe(pad);
  wipe(block);
  current_ = inner_;
}

HmacSha1::Mac HmacSha1::finish() {
  Sha1::Digest innerDigest = current_.finish();
  // Works on a copy, since Sha1::finish() resets its object and outer_ must survive for later
  // messages.
  Sha1 outer = outer_;
  outer.update(innerDigest);
  current_ = inner_;
  return outer.finish();
}

HmacSha1::Mac HmacSha1::mac(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  HmacSha1 hmac(key);
  hmac.update(data);
  return hmac.finish();
}

}  // namespace eng::crypto
