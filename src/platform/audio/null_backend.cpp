/*
 * Keeps the books for voices that make no sound. Starting a voice fills its record with the clip's
 * length, pausing and resuming switch its state, and advance() moves its position on until the
 * end, where it wraps or falls back to Stopped. Time passes for a voice only through advance(),
 * and indices are used unchecked, so callers must stay below voiceCount().
 */
#include <cmath>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace eng::detail {

namespace {

class NullBackend final : public AudioBackend {
 public:
  explicit NullBackend(int voices) : voices_(static_cast<std::size_t>(voices)) {}

  int voiceCount() const override { return static_cast<int>(voices_.size()); }
  bool silent() const override { return true; }
  const std::string& deviceName() const override { return name_; }
  int sampleRate() const override { return 0; }
  int channels() const override { return 0; }

  bool start(int v, const AudioClip& clip, float, float pitch, bool loop) override {
    // Overwrites the whole record, so a busy voice restarts from 0 with nothing left of its old
    // sound.
    voices_[at(v)] = Voice{VoiceState::Playing, 0.0, clip.length(), pitch, loop};
    return true;
  }
  void stop(int v) override { voices_[at(v)] = Voice{}; }
  void pause(int v) override {
    // A stopped voice stays stopped here, so a later resume cannot revive it.
    if (Voice& s = voices_[at(v)]; s.state == VoiceState::Playing) s.state = VoiceState::Paused;
  }
  void resume(int v) override {
    if (Voice& s = voices_[at(v)]; s.state == VoiceState::Paused) s.state = VoiceState::Playing;
  }
  void setGain(int, float) override {}
  void setPitch(int v, float pitch) override { voices_[at(v)].pitch = pitch; }
  void setLoop(int v, bool loop) override { voices_[at(v)].loop = loop; }
  VoiceState state(int v) const override { return voices_[at(v)].state; }
  float position(int v) const override { return static_cast<float>(voices_[at(v)].position); }

  void advance(int v, float seconds) override {
    Voice& s = voices_[at(v)];
    if (s.state != VoiceState::Playing) return;
    s.position += static_cast<double>(seconds) * s.pitch;
    if (s.position < s.length) return;
    // fmod by a length of 0 would give NaN, so an empty clip stops even when looping. With length
    // 2.0, position 1.5 and pitch 1.5, one second leads to 3.0, which wraps to 1.0.
    if (s.loop && s.length > 0.0)
      s.position = std::fmod(s.position, s.length);
    else
      s = Voice{};
  }

  void setMasterGain(float) override {}

 private:
  struct Voice {
    VoiceState state = VoiceState::Stopped;
    double position = 0.0;
    double length = 0.0;
    float pitch = 1.f;
    bool loop = false;
  };
  static std::size_t at(int v) { return static_cast<std::size_t>(v); }

  std::vector<Voice> voices_;
  std::string name_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullBackend(int voices) { return std::make_unique<NullBackend>(voices); }

}  // namespace eng::detail
