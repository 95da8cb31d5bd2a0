#pragma once
// What the audio system needs from a sound device: a fixed set of voices that each play one clip.
// The OpenAL backend drives a real or loopback device; the null backend plays nothing but keeps
// time, so that a silent run sees the same playing states as one with sound.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace eng {
struct AudioDeviceOptions;
}

namespace eng::detail {

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual int voiceCount() const = 0;
  virtual bool silent() const { return false; }
  virtual bool loopback() const { return false; }
  virtual const std::string& deviceName() const = 0;
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;

  // Plays `clip` on the voice from its start.
  virtual bool start(int voice, const AudioClip& clip, float gain, float pitch, bool loop) = 0;
  // Silences the voice and lets go of its clip.
  virtual void stop(int voice) = 0;
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  virtual void setGain(int voice, float gain) = 0;
  virtual void setPitch(int voice, float pitch) = 0;
  virtual void setLoop(int voice, bool loop) = 0;
  virtual VoiceState state(int voice) const = 0;
  // Seconds into the clip.
  virtual float position(int voice) const = 0;
  // Moves a voice's clock on; only a backend without a device keeps its own time.
  virtual void advance(int /*voice*/, float /*seconds*/) {}

  virtual void setMasterGain(float gain) = 0;
  virtual void preload(const AudioClip&) {}
  // Mixes the next `frames` frames of a loopback device; false on any other device.
  virtual bool render(float* /*out*/, int /*frames*/) { return false; }
};

// Null with `failure` set when the device cannot be opened.
std::unique_ptr<AudioBackend> openDeviceBackend(const std::string& deviceName, int voices, std::string& failure);
std::unique_ptr<AudioBackend> openLoopbackBackend(int sampleRate, int channels, int voices, std::string& failure);
std::unique_ptr<AudioBackend> makeNullBackend(int voices);

// Frees a clip's device copy if the device that made it is still open.
void releaseDeviceBuffer(DeviceBuffer& buffer);

}  // namespace eng::detail
