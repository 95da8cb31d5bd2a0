// The decoder accepts exactly the encoder's output: decode then encode gives the input back,
// and any bytes encode to a text that decodes to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/crypto/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = eng::crypto::base64Decode(text)) {
    if (eng::crypto::base64Encode(*decoded) != text) std::abort();
  }
  const std::span<const uint8_t> bytes(data, size);
  const auto back = eng::crypto::base64Decode(eng::crypto::base64Encode(bytes));
  if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) std::abort();
  return 0;
}
