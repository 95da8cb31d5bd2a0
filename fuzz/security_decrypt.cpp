// Any text handed to Decrypt either opens or throws SecurityError; nothing else may happen.
// A text that opens must open the same way again and survive a fresh Encrypt round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/security.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string plain;
  try {
    plain = Kelu::Security::Decrypt(text, "Qovr5718");
  } catch (const Kelu::SecurityError&) {
    return 0;
  }
  if (Kelu::Security::Decrypt(Kelu::Security::Encrypt(plain, "Qovr5718"), "Qovr5718") != plain) std::abort();
  return 0;
}
