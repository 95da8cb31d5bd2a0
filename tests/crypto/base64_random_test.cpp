#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <set>

#include "platform/crypto/base64.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/random.h"

namespace {

using eng::crypto::base64Decode;
using eng::crypto::base64Encode;
using eng::crypto::bytesOf;

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
    const auto decoded = base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(eng::crypto::textOf(*decoded), plain);
  }
}

TEST(Base64, UsesPlusAndSlash) {
  const std::vector<uint8_t> high = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(base64Encode(high), "+/+/");
  EXPECT_EQ(base64Decode("+/+/"), high);
}

TEST(Base64, MatchesOpenSslAndRoundTripsRandomData) {
  std::mt19937 rng(5);
  for (size_t length = 0; length < 130; ++length) {
    std::vector<uint8_t> data(length);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    std::string expected(4 * ((length + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), data.data(), static_cast<int>(length));
    expected.resize(static_cast<size_t>(written));
    const std::string encoded = base64Encode(data);
    ASSERT_EQ(encoded, expected);
    EXPECT_EQ(base64Decode(encoded), data);
  }
}

TEST(Base64, RejectsAnythingButCanonicalText) {
  const char* const rejected[] = {
      "Zg",            // missing padding
      "Zg=",           // length not a multiple of 4
      "Zm9vY",         // ditto
      "Zm9v\n",        // line break
      "Zm9v ",         // trailing space
      " Zm9v",         // leading space
      "Zm 9",          // space inside
      "Zg==Zm9v",      // padding before the end
      "Zm9v====",      // a block of padding only
      "====",          // ditto
      "Z===",          // one symbol cannot hold a byte
      "Zh==",          // unused bits not zero
      "Zm9=",          // ditto, one padding byte
      "Zm=v",          // padding inside the last block
      "-_8=",          // URL-safe alphabet
      "Zm9v\xc3\xa9",  // non-ASCII
  };
  for (const char* text : rejected) EXPECT_FALSE(base64Decode(text).has_value()) << '"' << text << '"';
  EXPECT_FALSE(base64Decode(std::string_view("Zm\0v", 4)).has_value());
}

TEST(SystemRandom, FillsWholeBuffersWithFreshBytes) {
  // Larger than getentropy's 256-byte limit per call: every stretch must be written.
  std::vector<uint8_t> buffer(4096, 0);
  ASSERT_TRUE(eng::crypto::fill(buffer));
  for (size_t chunk = 0; chunk < buffer.size(); chunk += 64) {
    const bool allZero =
        std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(chunk),
                    buffer.begin() + static_cast<std::ptrdiff_t>(chunk + 64), [](uint8_t b) { return b == 0; });
    EXPECT_FALSE(allZero) << "bytes " << chunk << ".." << chunk + 63;
  }

  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < 16; ++i) {
    const auto bytes = eng::crypto::randomBytes(32);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 32u);
    seen.insert(*bytes);
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_TRUE(eng::crypto::fill({}));
}

}  // namespace
