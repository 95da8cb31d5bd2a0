/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group held in an integer. Encoding indexes the alphabet directly, while decoding uses a
 * 256-entry inverse table built at compile time from that same alphabet, so the two cannot drift
 * apart. The decoder gives up at the first violation and never returns a partial result.
 */
#include "platform/crypto/base64.h"

#include <array>

namespace eng::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> makeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(std::span<const uint8_t> data) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = data.size() - i;
  if (rest == 1) {
    const uint32_t v = uint32_t{data[i]} << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // The length is a multiple of 4 here, so non-empty text has at least 4 characters and size - 2
  // is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const size_t symbols = last ? 4 - padding : 4;
    uint32_t v = 0;
    for (size_t j = 0; j < 4; ++j) {
      uint8_t d = 0;
      if (j < symbols) {
        d = kDecode[static_cast<uint8_t>(text[i + j])];
        if (d == kInvalid) return std::nullopt;  // also catches "=" anywhere but the end
      }
      // Padding positions shift in zeros, so the bytes sit at bits 16, 8 and 0 in every group:
      // "TQ==" gives 0x4D0000 and yields 0x4D.
      v = (v << 6) | d;
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (symbols == 2) {
      // "TR==" would give 0x4D1000, the same first byte as "TQ==", and is refused here.
      if ((v & 0xFFFF) != 0) return std::nullopt;  // non-zero unused bits
      break;
    }
    out.push_back(static_cast<uint8_t>(v >> 8));
    if (symbols == 3) {
      if ((v & 0xFF) != 0) return std::nullopt;
      break;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace eng::crypto
