#pragma once
// Decoders from file bytes to interleaved 16-bit samples.
#include <cstdint>
#include <span>
#include <vector>

namespace eng::detail {

struct DecodedAudio {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int sampleRate = 0;
};

bool looksLikeWav(std::span<const uint8_t> bytes);
bool looksLikeOgg(std::span<const uint8_t> bytes);

// RIFF/WAVE with PCM 8 (unsigned), 16, 24 or 32-bit integers or 32-bit floats, one or two
// channels. A data chunk longer than the file is cut to the whole frames present.
bool decodeWav(std::span<const uint8_t> bytes, DecodedAudio& out);
// Ogg Vorbis, one or two channels.
bool decodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out);

}  // namespace eng::detail
