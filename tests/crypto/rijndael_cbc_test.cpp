/*
 * Compares the engine's Rijndael-256 with mcrypt in both directions, first as a bare block cipher
 * and then as CBC with PKCS#7 padding. Keys, vectors and texts come from a seeded generator in the
 * fixture, and the reference functions supply the expected ciphertext or, for the refusal cases,
 * ciphertext with bad padding inside. The last test exercises the padding functions alone, with a
 * block of 4 bytes in most cases so that the expected values can be read by eye.
 */
#include <gtest/gtest.h>

#include <random>

#include "crypto/hex.h"
#include "crypto/reference.h"
#include "platform/crypto/cbc.h"
#include "platform/crypto/pkcs7.h"
#include "platform/crypto/rijndael256.h"

namespace {

using eng::crypto::decryptCbc;
using eng::crypto::encryptCbc;
using eng::crypto::Rijndael256;

class Rijndael256Cbc : public testing::Test {
 protected:
  std::vector<uint8_t> random(size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng_());
    return v;
  }
  // The fixed seed makes a failure repeatable. GoogleTest builds a new fixture for each test, so
  // the sequence does not depend on which tests ran before.
  std::mt19937 rng_{99};
};

TEST_F(Rijndael256Cbc, SingleBlockMatchesMcryptAndInverts) {
  // With a zero vector one CBC block is the bare block cipher.
  const std::vector<uint8_t> zeroIv(32, 0);
  for (int round = 0; round < 20; ++round) {
    const auto key = random(32);
    const auto plain = random(32);
    Rijndael256::Block out;
    const Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
    cipher.encryptBlock(std::span<const uint8_t, 32>(plain.data(), 32), out);
    EXPECT_EQ(testhex::text(out), testhex::text(reference::rijndael256Cbc(true, key, zeroIv, plain)));
    Rijndael256::Block back;
    // Deciphers our own output, which the line above has already compared with mcrypt.
    cipher.decryptBlock(out, back);
    EXPECT_EQ(testhex::text(back), testhex::text(plain));
  }
}

TEST_F(Rijndael256Cbc, EncryptionMatchesMcryptWithPkcs7ForAllLengthsUpTo100) {
  // Covers the empty text and both sides of the block boundaries at 32, 64 and 96.
  for (size_t length = 0; length <= 100; ++length) {
    const auto key = random(32);
    const auto iv = random(32);
    const auto plain = random(length);
    const auto ours =
        encryptCbc(std::span<const uint8_t, 32>(key.data(), 32), std::span<const uint8_t, 32>(iv.data(), 32), plain);
    // Padding adds at least one byte, so a text of 31 bytes gives 32 and one of 32 gives 64.
    ASSERT_EQ(ours.size(), 32 * (length / 32 + 1)) << "length " << length;
    EXPECT_EQ(testhex::text(ours), testhex::text(reference::rijndael256Cbc(true, key, iv, reference::pkcs7(plain))))
        << "length " << length;
  }
}

TEST_F(Rijndael256Cbc, DecryptionReadsMcryptOutput) {
  for (size_t length : {0u, 1u, 31u, 32u, 33u, 64u, 200u}) {
    const auto key = random(32);
    const auto iv = random(32);
    const auto plain = random(length);
    // mcrypt makes the input here, so a mistake shared by encryptCbc and decryptCbc cannot cancel
    // itself out.
    const auto cipher = reference::rijndael256Cbc(true, key, iv, reference::pkcs7(plain));
    const auto back =
        decryptCbc(std::span<const uint8_t, 32>(key.data(), 32), std::span<const uint8_t, 32>(iv.data(), 32), cipher);
    // Must stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "length " << length;
    EXPECT_EQ(*back, plain);
  }
}

// Last blocks whose padding is malformed, enciphered as they are by the reference library,
// so that only our padding check can refuse them.
TEST_F(Rijndael256Cbc, DecryptionRejectsMalformedPaddingAndShapes) {
  const auto key = random(32);
  const auto iv = random(32);
  const std::span<const uint8_t, 32> k(key.data(), 32), v(iv.data(), 32);

  struct Case {
    const char* name;
    std::vector<uint8_t> lastBlock;
  };
  std::vector<uint8_t> countZero(32, 7);
  countZero[31] = 0;
  // The bytes agree with each other, so only the count, one above the block size, is wrong.
  std::vector<uint8_t> countTooLarge(32, 33);
  // The last byte says 4, so bytes 28 to 31 are padding; byte 28 holds 5. A check of the last byte
  // alone would accept this block.
  std::vector<uint8_t> disagreeing(32, 0x41);
  std::fill(disagreeing.end() - 4, disagreeing.end(), 4);
  disagreeing[28] = 5;
  // The count of 32 makes the whole block padding, and the wrong byte is the farthest from the
  // end. A loop that stops one byte early would miss it.
  std::vector<uint8_t> fullBlockFirstWrong(32, 32);
  fullBlockFirstWrong[0] = 31;
  const Case cases[] = {
      {"count 0", countZero},
      {"count above the block", countTooLarge},
      {"padding bytes disagree", disagreeing},
      {"full padding block, first byte wrong", fullBlockFirstWrong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A random block goes in front, so the bad block is the second one and is chained to
    // ciphertext instead of the vector.
    auto data = random(32);
    data.insert(data.end(), c.lastBlock.begin(), c.lastBlock.end());
    EXPECT_FALSE(decryptCbc(k, v, reference::rijndael256Cbc(true, key, iv, data)).has_value());
  }

  EXPECT_FALSE(decryptCbc(k, v, {}).has_value());
  // 40 bytes pad to 64. The cuts leave 63 and 16 bytes, neither a whole number of blocks.
  const auto valid = encryptCbc(k, v, random(40));
  EXPECT_FALSE(decryptCbc(k, v, std::span(valid).first(valid.size() - 1)).has_value());
  EXPECT_FALSE(decryptCbc(k, v, std::span(valid).first(16)).has_value());

  // A block of pure padding is the empty text.
  const auto emptyText = decryptCbc(k, v, reference::rijndael256Cbc(true, key, iv, std::vector<uint8_t>(32, 32)));
  ASSERT_TRUE(emptyText.has_value());
  EXPECT_TRUE(emptyText->empty());
}

TEST_F(Rijndael256Cbc, WrongKeyOrVectorDoesNotGiveThePlainText) {
  const auto key = random(32);
  const auto iv = random(32);
  const auto plain = random(70);
  const std::span<const uint8_t, 32> k(key.data(), 32), v(iv.data(), 32);
  const auto cipher = encryptCbc(k, v, plain);

  auto otherKey = key;
  otherKey[5] ^= 1;
  const auto withOtherKey = decryptCbc(std::span<const uint8_t, 32>(otherKey.data(), 32), v, cipher);
  // Garbled text nearly always fails the padding check but can end in valid padding by chance, so
  // both outcomes are accepted.
  EXPECT_TRUE(!withOtherKey || *withOtherKey != plain);

  // The vector only touches the first block in CBC: the rest still reads.
  auto otherIv = iv;
  // Deciphering XORs the vector into the first block, so this flips one bit of plain byte 0. The
  // 70 bytes pad to 96, which leaves the padding in the third block intact and the result
  // readable.
  otherIv[0] ^= 1;
  const auto withOtherIv = decryptCbc(k, std::span<const uint8_t, 32>(otherIv.data(), 32), cipher);
  ASSERT_TRUE(withOtherIv.has_value());
  EXPECT_NE((*withOtherIv)[0], plain[0]);
  EXPECT_TRUE(std::equal(plain.begin() + 1, plain.end(), withOtherIv->begin() + 1));
}

TEST(Pkcs7, PadsOneToBlockSizeBytesAndChecksStrictly) {
  EXPECT_EQ(eng::crypto::pkcs7Pad({}, 32), std::vector<uint8_t>(32, 32));
  const std::vector<uint8_t> three = {1, 2, 3};
  auto padded = eng::crypto::pkcs7Pad(three, 4);
  EXPECT_EQ(padded, (std::vector<uint8_t>{1, 2, 3, 1}));
  padded = eng::crypto::pkcs7Pad(std::vector<uint8_t>(4, 9), 4);
  EXPECT_EQ(padded, (std::vector<uint8_t>{9, 9, 9, 9, 4, 4, 4, 4}));

  struct Case {
    std::vector<uint8_t> data;
    // The length without padding, or nullopt for a refusal. {9, 9, 2, 2} gives 4 - 2 = 2; {9, 3,
    // 2, 3} is refused because a count of 3 needs three equal bytes; {9, 9, 9} is not a whole
    // block.
    std::optional<size_t> size;
  };
  const Case cases[] = {
      {{9, 9, 9, 1}, 3},
      {{9, 9, 2, 2}, 2},
      {{4, 4, 4, 4}, 0},
      {{9, 9, 9, 0}, std::nullopt},
      {{9, 9, 9, 5}, std::nullopt},
      {{9, 3, 2, 3}, std::nullopt},
      {{9, 9, 9}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::crypto::pkcs7UnpaddedSize(c.data, 4), c.size) << testhex::text(c.data);
}

}  // namespace
