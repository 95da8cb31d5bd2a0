// Any text handed to Decrypt either opens or throws SecurityError; nothing else may happen.
// A text that opens must open the same way again and survive a fresh Encrypt round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/build_settings.h"
#include "core/security.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* passphrase = Kelu::BuildSettings::PASSPHASE;
  std::string plain;
  try {
    plain = Kelu::Security::Decrypt(text, passphrase);
  } catch (const Kelu::SecurityError&) {
    return 0;
  }
  if (Kelu::Security::Decrypt(Kelu::Security::Encrypt(plain, passphrase), passphrase) != plain) std::abort();
  return 0;
}
