/*
 * Turns text into a Base64 envelope under a passphrase and back again. The envelope holds the
 * salt, then the IV, then the cipher blocks, and both directions derive the key from the
 * passphrase and that salt, so Decrypt needs nothing else stored. Decrypt checks the encoding and
 * the lengths before it derives a key, and reports each kind of failure with its own reason. The
 * decrypted bytes pass through decodeUtf8, so damaged text comes back with replacement characters
 * rather than as an error.
 */
#include "core/security.h"

#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/cbc.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/random.h"

namespace Kelu {
namespace {

namespace crypto = eng::crypto;

constexpr size_t kKeyBytes = Security::Keysize / 8;
constexpr size_t kBlockBytes = crypto::Rijndael256::BlockSize;
constexpr size_t kSaltBytes = 32;
constexpr size_t kIvBytes = 32;
// One generator supplies both salt and IV at the key's length, so the build stops if key, IV and
// block sizes drift apart.
static_assert(kKeyBytes == crypto::Rijndael256::KeySize && kIvBytes == kBlockBytes);

std::vector<uint8_t> deriveKey(std::string_view passPhrase, std::span<const uint8_t> salt) {
  // Only fails for zero iterations or absurd lengths, neither of which we ask for.
  return crypto::pbkdf2HmacSha1(crypto::bytesOf(passPhrase), salt, Security::DerivationIterations, kKeyBytes).value();
}

// The UTF-8 text of `bytes` with each maximal ill-formed subsequence replaced by U+FFFD,
// which is how the platform's UTF-8 decoders turn bytes into text.
std::string decodeUtf8(std::span<const uint8_t> bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      // Reached by bytes that can't start a character: stray continuation bytes 80 to BF, C0, C1,
      // and F5 upwards.
      out += kReplacement;
      ++i;
      continue;
    }
    // Counts the bytes that fit so far. For E2 82 41 it stops at 2: the first two bytes become one
    // replacement, and 41 is then read afresh as "A".
    size_t good = 1;
    while (good < length && i + good < bytes.size()) {
      const uint8_t b = bytes[i + good];
      const bool ok = good == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
      if (!ok) break;
      ++good;
    }
    if (good == length) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
    } else {
      out += kReplacement;
    }
    // At least 1, so the loop moves on even after a broken sequence.
    i += good;
  }
  return out;
}

}  // namespace

std::array<uint8_t, Security::Keysize / 8> Security::Generate256BitsOfRandomEntropy() {
  std::array<uint8_t, Keysize / 8> bytes;
  if (!crypto::fill(bytes))
    throw SecurityError(SecurityError::Reason::NoRandomness, "the system random generator failed");
  return bytes;
}

std::string Security::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  // A fresh salt and IV on each call make the same text and passphrase give a different envelope
  // each time.
  const auto salt = Generate256BitsOfRandomEntropy();
  const auto iv = Generate256BitsOfRandomEntropy();
  std::vector<uint8_t> key = deriveKey(passPhrase, salt);
  const std::vector<uint8_t> cipher =
      crypto::encryptCbc(crypto::Key256(key.data(), kKeyBytes), iv, crypto::bytesOf(plainText));
  // The key has done its work here, so its bytes are cleared before the envelope is built.
  crypto::wipe(key);

  std::vector<uint8_t> envelope;
  envelope.reserve(kSaltBytes + kIvBytes + cipher.size());
  // Decrypt cuts the envelope by these fixed lengths, so changing the order or sizes makes
  // existing envelopes unreadable.
  envelope.insert(envelope.end(), salt.begin(), salt.end());
  envelope.insert(envelope.end(), iv.begin(), iv.end());
  envelope.insert(envelope.end(), cipher.begin(), cipher.end());
  return crypto::base64Encode(envelope);
}

std::string Security::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  using Reason = SecurityError::Reason;
  const std::optional<std::vector<uint8_t>> all = crypto::base64Decode(cipherText);
  if (!all) throw SecurityError(Reason::NotBase64, "the save text is not valid Base64");
  // The least is 32 + 32 + 32 = 96 bytes. This must come before the next check, whose unsigned
  // subtraction would wrap on shorter input.
  if (all->size() < kSaltBytes + kIvBytes + kBlockBytes)
    throw SecurityError(Reason::TooShort, "the save text is too short to hold a cipher block");
  // A total of 100 bytes leaves 36 for the cipher text, 4 over a whole block, and is refused.
  if ((all->size() - kSaltBytes - kIvBytes) % kBlockBytes != 0)
    throw SecurityError(Reason::NotWholeBlocks, "the cipher text is not a whole number of blocks");

  const std::span<const uint8_t> bytes(*all);
  std::vector<uint8_t> key = deriveKey(passPhrase, bytes.first(kSaltBytes));
  std::optional<std::vector<uint8_t>> plain =
      crypto::decryptCbc(crypto::Key256(key.data(), kKeyBytes), crypto::Iv256(bytes.data() + kSaltBytes, kIvBytes),
                         bytes.subspan(kSaltBytes + kIvBytes));
  // Cleared before the result is examined, so the failing path wipes the key too.
  crypto::wipe(key);
  if (!plain) throw SecurityError(Reason::BadPadding, "the padding check failed (wrong passphrase or damaged data)");
  return decodeUtf8(*plain);
}

}  // namespace Kelu
