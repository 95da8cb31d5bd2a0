/*
 * Checks the text encryption in both directions against independent reference code: what
 * Security::Encrypt makes must open with the reference functions, and what they make must open
 * with Security::Decrypt. The helpers build and take apart the same envelope, Base64 over a
 * 32-byte salt, a 32-byte initialisation vector and the padded cipher blocks, in that order. The
 * key is derived anew from the passphrase and the envelope's own salt, so an envelope and its
 * passphrase are all that is needed to open it. The remaining tests cover randomness, damaged or
 * malformed input, and text that is not valid UTF-8.
 */
#include "core/security.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "crypto/reference.h"

namespace {

using Kelu::Security;
using Kelu::SecurityError;
using Reason = SecurityError::Reason;

constexpr const char* kPass = "Qovr5718";

// A view without a copy: the string must outlive the span.
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Base64 through OpenSSL, so the envelope is checked against code that is not ours.
std::string referenceEncode(std::span<const uint8_t> data) {
  // Four characters for every three bytes begun, plus one for the terminating zero that
  // EVP_EncodeBlock writes. 96 bytes need 128 + 1; the resize below drops the zero again.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::vector<uint8_t> referenceDecode(std::string_view text) {
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  const int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw std::runtime_error("EVP_DecodeBlock failed");
  // EVP_DecodeBlock counts the bytes that stand for '=' as output, so they are taken off here. A
  // 128-byte envelope is 172 characters ending in one '='; it decodes to 129 bytes, of which 128
  // are real.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

std::vector<uint8_t> referenceKey(std::string_view pass, std::span<const uint8_t> salt) {
  // The 1000 rounds and the 32-byte key length are part of the format: with either one changed,
  // envelopes no longer open across the two implementations.
  return reference::pbkdf2HmacSha1(bytesOf(pass), salt, 1000, 32);
}

std::string referenceEncrypt(std::string_view plain, std::string_view pass, std::mt19937& rng) {
  std::vector<uint8_t> salt(32), iv(32);
  // Salt and vector come from the caller's seeded generator, so a failing case repeats with the
  // same envelope.
  for (auto& b : salt) b = static_cast<uint8_t>(rng());
  for (auto& b : iv) b = static_cast<uint8_t>(rng());
  const auto cipher = reference::rijndael256Cbc(true, referenceKey(pass, salt), iv, reference::pkcs7(bytesOf(plain)));
  std::vector<uint8_t> all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), cipher.begin(), cipher.end());
  return referenceEncode(all);
}

// The decoded size includes the 64 bytes of salt and vector, which lets a test check the layout as
// well as the text.
struct Opened {
  size_t envelopeBytes;
  std::string plain;
};

Opened referenceDecrypt(std::string_view envelope, std::string_view pass) {
  const auto all = referenceDecode(envelope);
  const std::span<const uint8_t> bytes(all);
  const auto padded =
      reference::rijndael256Cbc(false, referenceKey(pass, bytes.first(32)), bytes.subspan(32, 32), bytes.subspan(64));
  // The last byte tells how many padding bytes to drop: 1 after 31 bytes of text, 32 after empty
  // text.
  const size_t count = padded.back();
  return {all.size(), std::string(padded.begin(), padded.end() - static_cast<std::ptrdiff_t>(count))};
}

// The lengths 31, 32 and 33 sit around the 32-byte block edge, where padding goes wrong first. The
// last text has characters of two, three and four bytes, so lengths count bytes, not characters.
const std::string kTexts[] = {
    "",
    "x",
    std::string(31, 'a'),
    std::string(32, 'b'),
    std::string(33, 'c'),
    R"({"nCoins":120,"characterSkin":"skin_01","characterSkins":["skin_01"],"level":7})",
    "Zändor – 果物 🍉 ø",
};

// Our envelopes open with the reference libraries, and have the documented size.
TEST(Security, EnvelopeOpensWithReferenceLibraries) {
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text);
    const std::string envelope = Security::Encrypt(text, kPass);
    // Plain Base64 on a single line: a line break or a URL-style character would be found here.
    EXPECT_EQ(envelope.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const Opened opened = referenceDecrypt(envelope, kPass);
    // Padding always adds at least one byte, so a full block of text gets another block after it:
    // 31 bytes give 96, while 32 and 33 both give 128.
    EXPECT_EQ(opened.envelopeBytes, 64 + 32 * (text.size() / 32 + 1));
    EXPECT_EQ(opened.plain, text);
  }
}

TEST(Security, ReadsEnvelopesMadeWithReferenceLibraries) {
  std::mt19937 rng(11);
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Security::Decrypt(referenceEncrypt(text, kPass, rng), kPass), text);
  }
  // The passphrase is taken as UTF-8 bytes too.
  EXPECT_EQ(Security::Decrypt(referenceEncrypt("hello", "pässwörd", rng), "pässwörd"), "hello");
}

TEST(Security, EmptyTextIsOneBlockOfPadding) {
  const std::string envelope = Security::Encrypt("", kPass);
  EXPECT_EQ(envelope.size(), 128u);  // Base64 of 96 bytes
  EXPECT_EQ(Security::Decrypt(envelope, kPass), "");
}

TEST(Security, SameTextTwiceGivesDifferentEnvelopesThatBothOpen) {
  const std::string text = "same text";
  const std::string first = Security::Encrypt(text, kPass);
  const std::string second = Security::Encrypt(text, kPass);
  EXPECT_NE(first, second);
  // Salt and vector both change, not just one of them.
  EXPECT_NE(first.substr(0, 40), second.substr(0, 40));
  // 44 characters hold 33 bytes, so this slice starts one byte into the vector and stays inside
  // it; the first slice covers 30 bytes of the salt. The 44 is a multiple of four, which keeps the
  // slice on a Base64 group edge.
  EXPECT_NE(first.substr(44, 40), second.substr(44, 40));
  EXPECT_EQ(Security::Decrypt(first, kPass), text);
  EXPECT_EQ(Security::Decrypt(second, kPass), text);
}

TEST(Security, WrongPassphraseNeverGivesTheText) {
  const std::string text = R"({"level":3})";
  int rejected = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string envelope = Security::Encrypt(text, kPass);
    try {
      EXPECT_NE(Security::Decrypt(envelope, "Qovr5719"), text);
    } catch (const SecurityError& e) {
      // Base64 and lengths are intact here, so padding is the only check that can notice a wrong
      // key. When noise happens to pass it, the text must still differ.
      EXPECT_EQ(e.reason(), Reason::BadPadding);
      ++rejected;
    }
  }
  EXPECT_GT(rejected, 0);  // a chance pass of the padding check is rare, not the rule
}

TEST(Security, MalformedEnvelopesAreRejectedWithTheirReason) {
  std::mt19937 rng(3);
  auto envelopeOf = [&](size_t bytes) {
    std::vector<uint8_t> v(bytes);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return referenceEncode(v);
  };
  // The text is 36 bytes, so it takes two cipher blocks after the 64 bytes of salt and vector.
  const std::string valid = Security::Encrypt("a profile text that needs two blocks", kPass);  // 128 bytes
  struct Case {
    const char* name;
    std::string envelope;
    Reason reason;
  };
  // The smallest envelope is 64 + 32 = 96 bytes. At 95 bytes the length is also not in whole
  // blocks, yet TooShort has to win, so that check comes first. Cutting the last group from the
  // valid envelope leaves 126 bytes, or 62 of cipher, which is not a multiple of 32.
  const Case cases[] = {
      {"not Base64", "not*base64", Reason::NotBase64},
      {"trailing line break", valid + "\n", Reason::NotBase64},
      {"cut inside a Base64 group", valid.substr(0, valid.size() - 1), Reason::NotBase64},
      {"empty text", "", Reason::TooShort},
      {"salt and vector only", envelopeOf(64), Reason::TooShort},
      {"less than one block", envelopeOf(64 + 31), Reason::TooShort},
      {"partial second block", envelopeOf(64 + 33), Reason::NotWholeBlocks},
      {"cut by whole groups", valid.substr(0, valid.size() - 4), Reason::NotWholeBlocks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Security::Decrypt(c.envelope, kPass);
      ADD_FAILURE() << "no error";
    } catch (const SecurityError& e) {
      EXPECT_EQ(e.reason(), c.reason) << e.what();
    }
  }
}

TEST(Security, ChangingAnyCharacterNeverGivesTheText) {
  const std::string text = R"({"nCoins":5,"level":2,"bestScore":40})";
  const std::string envelope = Security::Encrypt(text, kPass);
  for (size_t i = 0; i < envelope.size(); ++i) {
    if (envelope[i] == '=') continue;
    std::string damaged = envelope;
    // The replacement is itself a Base64 character, so the damage gets past a plain alphabet
    // check. Either an error of any reason or a different text is accepted.
    damaged[i] = damaged[i] == 'A' ? 'B' : 'A';
    try {
      EXPECT_NE(Security::Decrypt(damaged, kPass), text) << "position " << i;
    } catch (const SecurityError&) {
    }
  }
}

TEST(Security, BytesThatAreNotUtf8ComeBackAsReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  // An invalid sequence gives one replacement for each part that could not begin or continue a
  // character. E2 82 is a good start cut short, so it counts once; ED cannot be followed by A0, so
  // ED, A0 and 80 count three times. The literal split before "b" keeps that letter from being
  // read as another hex digit.
  const Case cases[] = {
      {"\xF0\x9F\x8D\x89 ok", "\xF0\x9F\x8D\x89 ok"},  // valid four-byte form is kept
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"a\xC3", "a" + fffd},                            // cut at the end
      {"\xE2\x82x", fffd + "x"},                        // one replacement for the cut sequence
      {"\xC0\xAF", fffd + fffd},                        // overlong form
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Security::Decrypt(Security::Encrypt(c.in, kPass), kPass), c.out);
}

TEST(Security, EntropyIsFreshEachCall) {
  std::set<std::array<uint8_t, 32>> seen;
  // The set merges equal values, so a single repeat would leave fewer than eight.
  for (int i = 0; i < 8; ++i) seen.insert(Security::Generate256BitsOfRandomEntropy());
  EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
