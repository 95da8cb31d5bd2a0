/*
 * Gives the tests a second opinion computed by other libraries: a derived key, and a raw CBC pass
 * over whole blocks. To encipher a text of arbitrary length, pass it through pkcs7 first and hand
 * the result to rijndael256Cbc; when deciphering, the padding stays in the returned bytes. The
 * functions share no state and throw when a library call fails.
 */
#pragma once
// Independent implementations to compare against: OpenSSL's PBKDF2 and libmcrypt's Rijndael-256.
// Header-only so that other test programs (the save-file cipher) can share it.
#include <mcrypt.h>
#include <openssl/evp.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace reference {

inline std::vector<uint8_t> pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                           int iterations, size_t length) {
  std::vector<uint8_t> out(length);
  // An empty span may hold a null pointer. A real address with size 0 spares OpenSSL from having
  // to interpret one.
  static const uint8_t empty = 0;
  const auto* pass = password.empty() ? &empty : password.data();
  const auto* s = salt.empty() ? &empty : salt.data();
  if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(pass), static_cast<int>(password.size()), s,
                             static_cast<int>(salt.size()), iterations, static_cast<int>(length), out.data()) != 1)
    throw std::runtime_error("PKCS5_PBKDF2_HMAC_SHA1 failed");
  return out;
}

// Rijndael-256 CBC without padding: the input must be whole 32-byte blocks.
inline std::vector<uint8_t> rijndael256Cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> data) {
  char algorithm[] = "rijndael-256";
  char mode[] = "cbc";
  MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
  if (td == MCRYPT_FAILED) throw std::runtime_error("mcrypt_module_open failed");
  // mcrypt takes non-const pointers and works in place, so the caller's spans are copied.
  std::vector<uint8_t> keyCopy(key.begin(), key.end());
  std::vector<uint8_t> ivCopy(iv.begin(), iv.end());
  std::vector<uint8_t> buffer(data.begin(), data.end());
  // mcrypt_generic_init is told no vector length, so the size comparison must come first.
  if (mcrypt_enc_get_block_size(td) != 32 || mcrypt_enc_get_iv_size(td) != static_cast<int>(iv.size()) ||
      mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
    mcrypt_module_close(td);
    throw std::runtime_error("mcrypt set-up failed");
  }
  const int rc = buffer.empty() ? 0
                 : encrypt      ? mcrypt_generic(td, buffer.data(), static_cast<int>(buffer.size()))
                                : mdecrypt_generic(td, buffer.data(), static_cast<int>(buffer.size()));
  // Released before rc is examined; otherwise the throw would leak the module.
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  if (rc != 0) throw std::runtime_error("mcrypt failed");
  return buffer;
}

inline std::vector<uint8_t> pkcs7(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(data.begin(), data.end());
  // Ranges from 1 to 32: 31 bytes get 1, 40 get 24, and 0 or 32 get a whole block.
  const size_t count = 32 - data.size() % 32;
  out.insert(out.end(), count, static_cast<uint8_t>(count));
  return out;
}

}  // namespace reference
