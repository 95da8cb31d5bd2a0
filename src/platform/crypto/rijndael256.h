#pragma once
// Rijndael with a 256-bit block and a 256-bit key: 8 state columns, row shifts 1, 3 and 4,
// 14 rounds. This is not AES (which fixes the block at 128 bits); the save file needs it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace eng::crypto {

class Rijndael256 {
 public:
  static constexpr size_t BlockSize = 32;
  static constexpr size_t KeySize = 32;
  static constexpr int Rounds = 14;
  using Block = std::array<uint8_t, BlockSize>;

  explicit Rijndael256(std::span<const uint8_t, KeySize> key);
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = default;
  Rijndael256& operator=(const Rijndael256&) = default;

  // One block; `in` and `out` may be the same buffer.
  void encryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;
  void decryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;

 private:
  // Round keys, one block per round plus the initial one, in state byte order.
  std::array<Block, Rounds + 1> roundKeys_{};
};

}  // namespace eng::crypto
