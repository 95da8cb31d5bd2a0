/*
 * Checks the key derivation against published vectors, against a reference implementation on
 * random input, and by how keys of different lengths relate. Results are optional, so the tests
 * assert that there is a key before they read it. Keys from the first two are compared as hex
 * text, which makes a mismatch readable.
 */
#include <gtest/gtest.h>

#include <random>

#include "crypto/hex.h"
#include "crypto/reference.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/pbkdf2.h"

namespace {

using eng::crypto::bytesOf;
using eng::crypto::pbkdf2HmacSha1;

TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
  // The 16777216-iteration vector of the RFC is left out: it takes seconds and adds no path.
  struct Case {
    // A std::string and not a C string, since the last case has a zero byte inside both password
    // and salt, where a C string would end.
    std::string password;
    std::string salt;
    uint32_t iterations;
    const char* key;
  };
  const Case cases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password + " / " + std::to_string(c.iterations));
    // Two hex digits make a byte. The 50 digits of the fourth key ask for 25 bytes, one full
    // 20-byte block and 5 bytes of a second; the last key, with 16 bytes, cuts the first block
    // short.
    const size_t length = std::string_view(c.key).size() / 2;
    const auto key = pbkdf2HmacSha1(bytesOf(c.password), bytesOf(c.salt), c.iterations, length);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(testhex::text(*key), c.key);
  }
}

// Random passwords (also longer than a SHA-1 block), salts, counts and lengths that are not
// multiples of the 20-byte block, against OpenSSL.
TEST(Pbkdf2HmacSha1, MatchesOpenSslOnRandomInputs) {
  // The fixed seed gives the same 60 inputs on each run, so a failure can be repeated.
  std::mt19937 rng(2024);
  auto randomBytes = [&](size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
  };
  for (int round = 0; round < 60; ++round) {
    const auto password = randomBytes(rng() % 100);
    const auto salt = randomBytes(rng() % 70);
    // The 1 + keeps the count off zero, which gives no key. The length below may well be 0; that
    // is valid and gives an empty key.
    const uint32_t iterations = 1 + rng() % 1200;
    const size_t length = rng() % 90;
    SCOPED_TRACE(testing::Message() << "password " << password.size() << " salt " << salt.size() << " iterations "
                                    << iterations << " length " << length);
    const auto ours = pbkdf2HmacSha1(password, salt, iterations, length);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(testhex::text(*ours),
              testhex::text(reference::pbkdf2HmacSha1(password, salt, static_cast<int>(iterations), length)));
  }
}

TEST(Pbkdf2HmacSha1, LongerKeyExtendsShorterOne) {
  const auto short20 = pbkdf2HmacSha1(bytesOf("pw"), bytesOf("salt"), 3, 20);
  const auto long45 = pbkdf2HmacSha1(bytesOf("pw"), bytesOf("salt"), 3, 45);
  ASSERT_TRUE(short20 && long45);
  // 45 bytes take three blocks, and a block does not depend on how many are asked for, so the
  // first 20 bytes must agree. The shorter key sets the range, which keeps the comparison inside
  // both.
  EXPECT_TRUE(std::equal(short20->begin(), short20->end(), long45->begin()));
}

TEST(Pbkdf2HmacSha1, RejectsZeroIterationsAndGivesEmptyKeyForZeroLength) {
  // The two zeros are treated differently: no iterations gives no value at all, while no length
  // gives a value that is empty.
  EXPECT_FALSE(pbkdf2HmacSha1(bytesOf("pw"), bytesOf("salt"), 0, 32).has_value());
  const auto empty = pbkdf2HmacSha1(bytesOf("pw"), bytesOf("salt"), 1, 0);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

}  // namespace
