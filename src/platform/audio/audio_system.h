#pragma once
// The sound device and its voices. One per runtime, made by the host: it opens the default sound
// device (or a named one, or a loopback device that mixes only when asked, for tests). Without a
// device it logs one warning and runs silent; every call stays valid and playing states still
// follow the clock, so game logic behaves the same with and without sound.
//
// Voices are a shared pool: each AudioSource plays its own clip and any number of one-shots on
// voices taken from here. When every voice is busy the oldest non-looping sound makes room.
//
// Setting ZANDOR_NO_AUDIO (to anything but "0") keeps the default and named devices closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/runtime.h"

namespace eng {

class AudioSource;

namespace detail {
class AudioBackend;
}

enum class AudioOutput {
  Default,   // the system's default sound device
  Named,     // AudioDeviceOptions::deviceName, else the default
  Loopback,  // mixed on demand through renderLoopback(); needs ALC_SOFT_loopback
  None,      // silent
};

struct AudioDeviceOptions {
  AudioOutput output = AudioOutput::Default;
  std::string deviceName;  // for Named
  int sampleRate = 48000;  // for Loopback
  int channels = 2;        // for Loopback: 1 or 2 (32-bit float samples)
  int voices = 32;         // sounds that can play at once
};

// Identifies one sound on one voice; stale once that sound has ended.
struct AudioVoice {
  int index = -1;
  uint64_t id = 0;
};

class AudioSystem final : public System {
 public:
  // Joins the current runtime's frame loop.
  explicit AudioSystem(AudioDeviceOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& current();
  static AudioSystem* currentOrNull();

  bool silent() const;
  bool isLoopback() const;
  const std::string& deviceName() const;
  // Output format of the device (0 when silent).
  int sampleRate() const;
  int channels() const;

  // Mixes the next `frames` frames (frames * channels() floats, interleaved) on a loopback
  // device. Other devices write silence and return false.
  bool renderLoopback(float* out, int frames);

  // The game's own pause. The app being paused (Runtime::setPaused) pauses sound as well; it
  // resumes when neither holds. Pending delayed plays wait too.
  void setPaused(bool paused);
  bool paused() const { return gamePaused_ || appPaused_; }

  // Master volume, 0..1, over every source.
  void setVolume(float volume);
  float volume() const { return volume_; }

  // Copies a clip to the device now rather than on its first play.
  void preload(const AudioClip& clip);

  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // Voices playing or paused.
  int busyVoiceCount() const;

  void tick() override;

 private:
  friend class AudioSource;

  struct Voice {
    uint64_t id = 0;  // 0: free
    AudioSource* owner = nullptr;
    AudioClipPtr clip;
    float volumeScale = 1.f;
    bool loop = false;
    bool userPaused = false;    // AudioSource::pause
    bool systemPaused = false;  // game or app pause
    long startFrame = 0;
  };

  // For AudioSource.
  AudioVoice start(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool loop);
  void stop(AudioVoice v);
  void stopAllOf(const AudioSource& owner);
  void pauseAllOf(const AudioSource& owner, bool paused);
  void refreshAllOf(const AudioSource& owner);
  void setLoop(AudioVoice v, bool loop);
  bool playing(AudioVoice v) const;
  bool anyPlayingOf(const AudioSource& owner) const;
  float position(AudioVoice v) const;
  void setAppPaused(bool paused);

  Voice* find(AudioVoice v);
  const Voice* find(AudioVoice v) const;
  bool sounding(int index) const;
  void release(int index);
  void applyPause();
  float gainOf(const Voice& v) const;

  Runtime* runtime_;
  uint64_t runtimeSerial_;
  std::unique_ptr<detail::AudioBackend> backend_;
  std::vector<Voice> voices_;
  float volume_ = 1.f;
  bool gamePaused_ = false;
  bool appPaused_ = false;

  static AudioSystem* current_;
};

}  // namespace eng
