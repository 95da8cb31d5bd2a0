/*
 * Chains 32-byte Rijndael blocks. Encryption pads a copy of the input and enciphers that copy in
 * place; decryption writes to a new buffer, then lets the padding check decide how much of it is
 * data. Each call expands the key in its own cipher object, whose destructor wipes the round keys.
 */
#include "platform/crypto/cbc.h"

#include <algorithm>

#include "platform/crypto/bytes.h"
#include "platform/crypto/pkcs7.h"

namespace eng::crypto {
namespace {
constexpr size_t kBlock = Rijndael256::BlockSize;
}

std::vector<uint8_t> encryptCbc(Key256 key, Iv256 iv, std::span<const uint8_t> plain) {
  const Rijndael256 cipher(key);
  std::vector<uint8_t> data = pkcs7Pad(plain, kBlock);
  Rijndael256::Block chain;
  std::copy(iv.begin(), iv.end(), chain.begin());
  for (size_t offset = 0; offset < data.size(); offset += kBlock) {
    std::span<uint8_t, kBlock> block(data.data() + offset, kBlock);
    for (size_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
    // Input and output may overlap because encryptBlock works on a local copy of the block.
    cipher.encryptBlock(block, block);
    std::copy(block.begin(), block.end(), chain.begin());
  }
  return data;
}

std::optional<std::vector<uint8_t>> decryptCbc(Key256 key, Iv256 iv, std::span<const uint8_t> cipherText) {
  if (cipherText.empty() || cipherText.size() % kBlock != 0) return std::nullopt;
  const Rijndael256 cipher(key);
  std::vector<uint8_t> data(cipherText.size());
  Rijndael256::Block plainBlock;
  for (size_t offset = 0; offset < data.size(); offset += kBlock) {
    std::span<const uint8_t, kBlock> in(cipherText.data() + offset, kBlock);
    cipher.decryptBlock(in, plainBlock);
    // Each block is xored with the ciphertext before it, which is still intact because the output
    // goes to a separate buffer.
    const uint8_t* previous = offset == 0 ? iv.data() : cipherText.data() + offset - kBlock;
    for (size_t i = 0; i < kBlock; ++i) data[offset + i] = plainBlock[i] ^ previous[i];
  }
  wipe(plainBlock);
  const std::optional<size_t> size = pkcs7UnpaddedSize(data, kBlock);
  if (!size) {
    wipe(data);
    return std::nullopt;
  }
  data.resize(*size);
  return data;
}

}  // namespace eng::crypto
