/*
 * Turns samples, file bytes or a file into an immutable shared clip, or null. fromFile reads the
 * bytes for fromMemory, which picks a decoder by content rather than by extension. That path and
 * fromSamples both end in fromPcm16, which checks the format before a clip is built.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_decode.h"

namespace eng {

// `channels` must not be 0, which fromPcm16 ensures. frames_ is computed from samples_, which is
// declared earlier and so already filled; the parameter has been moved from by then.
AudioClip::AudioClip(Token, std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<int>(samples_.size() / static_cast<std::size_t>(channels))) {}

AudioClip::~AudioClip() {
  // An id of 0 means that no device copy was recorded.
  if (buffer_.id != 0) detail::releaseDeviceBuffer(buffer_);
}

AudioClipPtr AudioClip::fromPcm16(std::vector<int16_t> interleaved, int channels, int sampleRate, std::string name) {
  if (channels < 1 || channels > 2 || sampleRate <= 0) return nullptr;
  const std::size_t ch = static_cast<std::size_t>(channels);
  // Five stereo samples are refused as a broken frame, and the upper limit keeps the frame count
  // within an int.
  if (interleaved.empty() || interleaved.size() % ch != 0 || interleaved.size() / ch > 0x7fffffff) return nullptr;
  return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(interleaved), channels, sampleRate);
}

AudioClipPtr AudioClip::fromSamples(std::span<const float> interleaved, int channels, int sampleRate,
                                    std::string name) {
  std::vector<int16_t> pcm(interleaved.size());
  std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float v) {
    // std::clamp lets NaN through, and it has no meaningful integer value.
    if (std::isnan(v)) return int16_t{0};
    // Scaling is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  });
  return fromPcm16(std::move(pcm), channels, sampleRate, std::move(name));
}

AudioClipPtr AudioClip::fromMemory(std::span<const uint8_t> bytes, std::string name) {
  detail::DecodedAudio decoded;
  bool ok = false;
  if (detail::looksLikeWav(bytes))
    ok = detail::decodeWav(bytes, decoded);
  else if (detail::looksLikeOgg(bytes))
    ok = detail::decodeOggVorbis(bytes, decoded);
  if (!ok) return nullptr;
  return fromPcm16(std::move(decoded.samples), decoded.channels, decoded.sampleRate, std::move(name));
}

AudioClipPtr AudioClip::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromMemory(bytes, file.string());
}

}  // namespace eng
