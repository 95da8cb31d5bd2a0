/*
 * Checks SHA-1 and HMAC-SHA1 against published vectors, and SHA-1 also against OpenSSL on random
 * data. Besides the one-call forms, the tests feed messages in pieces through update() and
 * finish(), and then use the same object again, since both classes are expected to be ready for a
 * new message after finish(). Digests are compared as lower-case hex text, so a failure prints
 * readable values.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/hex.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/hmac_sha1.h"
#include "platform/crypto/sha1.h"

namespace {

using eng::crypto::bytesOf;
using eng::crypto::HmacSha1;
using eng::crypto::Sha1;

std::string repeat(std::string_view s, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

TEST(Sha1, Rfc3174Vectors) {
  struct Case {
    // The lengths matter as much as the contents: 56 bytes push the padding into a second block,
    // while 1000000 and 32 * 20 = 640 are multiples of 64, so the padding takes a block of its
    // own.
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {repeat("01234567012345670123456701234567", 20), "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters because one message is a million long.
    SCOPED_TRACE(c.message.substr(0, 40));
    EXPECT_EQ(testhex::text(Sha1::hash(bytesOf(c.message))), c.digest);
  }
}

// Lengths around the 55/56/64-byte padding boundaries, fed in uneven pieces.
TEST(Sha1, MatchesOpenSslForEveryLengthAndSplit) {
  std::mt19937 rng(7);
  for (size_t length = 0; length <= 200; ++length) {
    std::vector<uint8_t> data(length);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    uint8_t expected[EVP_MAX_MD_SIZE];
    unsigned expectedSize = 0;
    ASSERT_EQ(EVP_Digest(data.data(), data.size(), expected, &expectedSize, EVP_sha1(), nullptr), 1);

    Sha1 sha;
    // Length 0 skips the loop, so finish() is also tried without a single update().
    for (size_t offset = 0; offset < length;) {
      // Pieces of 1 to 70 bytes, capped by what is left: some stay inside a 64-byte block, others
      // span more than one.
      const size_t piece = std::min<size_t>(1 + rng() % 70, length - offset);
      sha.update(std::span(data).subspan(offset, piece));
      offset += piece;
    }
    const Sha1::Digest digest = sha.finish();
    // expectedSize limits the text to the bytes OpenSSL wrote; the rest of the array is
    // uninitialised.
    ASSERT_EQ(testhex::text(digest), testhex::text({expected, expectedSize})) << "length " << length;
    // finish() leaves the object ready for a new message.
    EXPECT_EQ(testhex::text(sha.finish()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  }
}

TEST(HmacSha1, Rfc2202Vectors) {
  struct Case {
    // The 80-byte keys exceed the 64-byte block, so HMAC must hash them down first; the shorter
    // ones are zero-filled.
    std::vector<uint8_t> key;
    std::string data;
    // The full 20-byte result, also for the truncation vector.
    const char* mac;
  };
  std::vector<uint8_t> key25;
  for (uint8_t i = 1; i <= 25; ++i) key25.push_back(i);
  const Case cases[] = {
      {std::vector<uint8_t>(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<uint8_t>(20, 0xaa), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {key25, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::vector<uint8_t>(20, 0x0c), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(testhex::text(HmacSha1::mac(c.key, bytesOf(c.data))), c.mac);
  }
}

TEST(HmacSha1, KeyedStateIsReusedAcrossMessages) {
  HmacSha1 hmac(bytesOf("Jefe"));
  hmac.update(bytesOf("some earlier message"));
  // The result is dropped on purpose: what counts is that the earlier message leaves no trace in
  // the next MAC.
  hmac.finish();
  // Two pieces of the message from the "Jefe" vector above, so the same MAC must come out.
  hmac.update(bytesOf("what do ya "));
  hmac.update(bytesOf("want for nothing?"));
  EXPECT_EQ(testhex::text(hmac.finish()), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  // reset() drops a message in progress.
  hmac.update(bytesOf("abandoned"));
  // Without this the MAC would cover "abandoned" followed by the new text.
  hmac.reset();
  hmac.update(bytesOf("what do ya want for nothing?"));
  EXPECT_EQ(testhex::text(hmac.finish()), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

}  // namespace
