#pragma once
// SHA-1 (FIPS 180-4). Kept only because the save-file key derivation needs HMAC-SHA1;
// do not use it where collision resistance matters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace eng::crypto {

class Sha1 {
 public:
  static constexpr size_t DigestSize = 20;
  static constexpr size_t BlockSize = 64;
  using Digest = std::array<uint8_t, DigestSize>;

  Sha1() { reset(); }

  void reset();
  void update(std::span<const uint8_t> data);
  // Completes the hash; the object then starts over as if newly made.
  Digest finish();

  static Digest hash(std::span<const uint8_t> data);

 private:
  void compress(const uint8_t* block);

  std::array<uint32_t, 5> state_{};
  std::array<uint8_t, BlockSize> buffer_{};
  size_t buffered_ = 0;
  uint64_t totalBytes_ = 0;
};

}  // namespace eng::crypto
