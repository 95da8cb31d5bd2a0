// The Vorbis decoder is compiled here and nowhere else.
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_decode.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
// The decoder leaves one-letter macros behind.
#undef L
#undef C
#undef R

namespace eng::detail {

bool looksLikeOgg(std::span<const uint8_t> bytes) {
  // The size test must come first, or memcmp would read past a short buffer.
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool decodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out) {
  // The decoder takes the length as an int; a larger size would not survive the cast below.
  if (!looksLikeOgg(bytes) || bytes.size() > 0x7fffffff) return false;
  int channels = 0;
  int rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
  // A negative count reports a decoding error. pcm may still be null here, which free accepts.
  if (frames <= 0 || !pcm) {
    std::free(pcm);
    return false;
  }
  const bool ok = (channels == 1 || channels == 2) && rate > 0;
  if (ok) {
    out.channels = channels;
    out.sampleRate = rate;
    // A frame holds one sample per channel, so 1000 stereo frames copy 2000 interleaved samples.
    out.samples.assign(pcm, pcm + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  }
  // The decoder's buffer belongs to the caller. It is released on this path for refused formats
  // too, after out has taken its own copy.
  std::free(pcm);
  return ok;
}

}  // namespace eng::detail
