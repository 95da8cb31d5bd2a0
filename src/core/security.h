#pragma once
// Save-file cipher: a text in, one line of Base64 out, under a passphrase.
// Envelope = Base64(salt[32] | iv[32] | Rijndael-256 CBC of the UTF-8 text with PKCS #7 padding);
// the key is PBKDF2-HMAC-SHA1(passphrase, salt, 1000 iterations, 32 bytes).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kelu {

// Thrown by Security::Decrypt (and, should the system generator fail, by Encrypt).
class SecurityError : public std::runtime_error {
 public:
  enum class Reason { NotBase64, TooShort, NotWholeBlocks, BadPadding, NoRandomness };

  SecurityError(Reason reason, const char* message) : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

class Security {
 public:
  static constexpr int Keysize = 256;  // bits
  static constexpr int DerivationIterations = 1000;

  Security() = delete;

  // Fresh salt and vector on every call, so equal texts give different envelopes.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

  // Throws SecurityError on bad Base64, a short envelope, a partial block or a failed padding
  // check. A wrong passphrase can rarely pass the check and give garbage; callers parse the
  // result and treat both alike. Byte sequences that are not UTF-8 come back as U+FFFD.
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

  static std::array<uint8_t, Keysize / 8> Generate256BitsOfRandomEntropy();
};

}  // namespace Kelu
