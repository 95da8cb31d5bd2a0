/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. A first pass walks the chunks and
 * remembers the format and the sample data, the format is then checked against what can be
 * converted, and a last loop converts sample by sample. Since out is written only after every
 * check has passed, a refused file leaves it untouched.
 */
#include <cstring>
#include <optional>

#include "platform/audio/audio_decode.h"

namespace eng::detail {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

std::optional<Format> parseFormat(std::span<const uint8_t> chunk) {
  if (chunk.size() < 16) return std::nullopt;
  Format f;
  f.code = u16(&chunk[0]);
  f.channels = u16(&chunk[2]);
  // Dropping the top bit keeps the int from going negative; a rate of 0 is refused later, in
  // decodeWav.
  f.sampleRate = static_cast<int>(u32(&chunk[4]) & 0x7fffffff);
  f.blockAlign = u16(&chunk[12]);
  f.bits = u16(&chunk[14]);
  // The extensible header names the real format in the first two bytes of its sub-format id.
  if (f.code == kFormatExtensible) {
    if (chunk.size() < 40) return std::nullopt;
    f.code = u16(&chunk[24]);
  }
  return f;
}

int16_t fromFloat(float v) {
  // NaN would pass both range tests below, and converting it to an integer is undefined.
  if (!(v == v)) return 0;  // NaN
  if (v >= 1.f) return 32767;
  if (v <= -1.f) return -32768;
  // The fraction is cut off towards zero: 0.5 gives 16383.
  return static_cast<int16_t>(v * 32767.f);
}

}  // namespace

bool looksLikeWav(std::span<const uint8_t> bytes) {
  return bytes.size() >= 12 && tagIs(&bytes[0], "RIFF") && tagIs(&bytes[8], "WAVE");
}

bool decodeWav(std::span<const uint8_t> bytes, DecodedAudio& out) {
  if (!looksLikeWav(bytes)) return false;
  std::optional<Format> format;
  std::span<const uint8_t> data;
  bool haveData = false;
  // Chunks may come in any order; each is padded to an even size.
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* header = &bytes[pos];
    const std::size_t declared = u32(header + 4);
    const std::size_t start = pos + 8;
    // A data chunk that claims more than the file holds is cut to what is there, so a truncated
    // file still plays.
    const std::size_t size = std::min(declared, bytes.size() - start);
    if (tagIs(header, "fmt ")) {
      format = parseFormat(bytes.subspan(start, size));
      if (!format) return false;
    } else if (tagIs(header, "data") && !haveData) {
      data = bytes.subspan(start, size);
      haveData = true;
    }
    // Nothing can follow a chunk that overruns the file. Stopping here also keeps the sum below
    // from overflowing.
    if (declared > bytes.size() - start) break;
    // A chunk of 5 bytes starting at 20 puts the next header at 26.
    pos = start + declared + (declared & 1);
  }
  if (!format || !haveData) return false;

  const Format& f = *format;
  const int bytesPerSample = f.bits / 8;
  const bool integer = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floating = f.code == kFormatFloat && f.bits == 32;
  if (!integer && !floating) return false;
  if (f.channels < 1 || f.channels > 2 || f.sampleRate <= 0) return false;
  // With this check passed, blockAlign is at least 1 and can be divided by.
  if (f.blockAlign != f.channels * bytesPerSample) return false;

  // An incomplete last frame is dropped: 10 bytes at 4 per frame make 2 frames.
  const std::size_t frames = data.size() / static_cast<std::size_t>(f.blockAlign);
  if (frames == 0) return false;
  const std::size_t count = frames * static_cast<std::size_t>(f.channels);
  out.channels = f.channels;
  out.sampleRate = f.sampleRate;
  out.samples.resize(count);
  const uint8_t* p = data.data();
  for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
    int16_t s = 0;
    if (floating) {
      uint32_t bits = u32(p);
      float v;
      std::memcpy(&v, &bits, sizeof v);
      s = fromFloat(v);
    } else if (f.bits == 8) {
      // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      s = static_cast<int16_t>((p[0] - 128) * 256);  // 8-bit WAV is unsigned
    } else {
      // Keep the top 16 bits of wider samples.
      s = static_cast<int16_t>(u16(p + bytesPerSample - 2));
    }
    out.samples[i] = s;
  }
  return true;
}

}  // namespace eng::detail
