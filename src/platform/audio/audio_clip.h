#pragma once
// A decoded sound: interleaved 16-bit samples, mono or stereo, immutable once made. Clips are
// shared between the cache, the sources and the voices playing them; the sound device's copy of
// the samples is made on first play (or preload) and freed with the clip.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace detail {
// The device-side copy of a clip's samples; `owner` names the device that made it.
struct DeviceBuffer {
  uint32_t id = 0;
  uint64_t owner = 0;
};
}  // namespace detail

class AudioClip {
  struct Token {};

 public:
  AudioClip(Token, std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Interleaved samples in -1..1 (clamped). Null unless channels is 1 or 2, the rate is positive
  // and there is at least one whole frame.
  static AudioClipPtr fromSamples(std::span<const float> interleaved, int channels, int sampleRate,
                                  std::string name = {});
  static AudioClipPtr fromPcm16(std::vector<int16_t> interleaved, int channels, int sampleRate, std::string name = {});
  // The bytes of a WAV (PCM 8/16/24/32-bit or float 32) or Ogg Vorbis file; null when they are
  // neither or cannot be read.
  static AudioClipPtr fromMemory(std::span<const uint8_t> bytes, std::string name = {});
  // Null when the file is missing or cannot be decoded.
  static AudioClipPtr fromFile(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int frames() const { return frames_; }
  // Nominal length in seconds, at pitch 1.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  std::span<const int16_t> samples() const { return samples_; }

  // Used by the device backend only.
  detail::DeviceBuffer& deviceBuffer() const { return buffer_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
  int frames_;
  mutable detail::DeviceBuffer buffer_;
};

}  // namespace eng
