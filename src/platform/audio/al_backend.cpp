// Voices as OpenAL sources. Sources are 2D: relative to the listener at its position, with no
// distance roll-off. A loopback device (ALC_SOFT_loopback) mixes only when asked, which lets tests
// hear the output without a sound card.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace eng::detail {

namespace {

// Counting starts at 1 because a clip that has no device copy carries owner 0, which must match no
// device.
std::atomic<uint64_t> nextDeviceSerial{1};

class AlBackend;
// The constructor sets it and the destructor clears it; releaseDeviceBuffer reaches the device
// through it, since a dying clip knows only an id and a serial.
AlBackend* openBackend = nullptr;  // the one device with a current context

// A source that has not been played yet reports AL_INITIAL, which lands in Stopped as well.
VoiceState toState(ALint s) {
  if (s == AL_PLAYING) return VoiceState::Playing;
  if (s == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

// Owns the device, its context, the sources and the buffers. A voice number is an index into
// sources_, which is filled once by makeSources. buffers_ lists the device copies of clips, so
// that the destructor can delete those whose clips are still alive.
class AlBackend final : public AudioBackend {
 public:
  // Expects `context` to be current already and takes over both handles. A `sampleRate` of 0 means
  // that the device is asked for its own rate.
  AlBackend(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate, int channels)
      : device_(device),
        context_(context),
        loopback_(loopback),
        rate_(sampleRate),
        channels_(channels),
        serial_(nextDeviceSerial++) {
    openBackend = this;
    const ALCchar* name = nullptr;
#if defined(ALC_ALL_DEVICES_SPECIFIER)
    if (alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT"))
      name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
#endif
    // Reached without the extension, or when it gave no name; a null here as well leaves the name
    // empty.
    if (!name) name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name ? name : "";
    if (rate_ == 0) {
      ALCint frequency = 0;
      alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
      rate_ = frequency;
    }
  }

  // The order matters. OpenAL refuses to delete a buffer that is attached to a source, so sources
  // let go of theirs first. The al calls need the current context, so they precede the switch to
  // none, and a device can only be closed once its context is gone.
  ~AlBackend() override {
    for (ALuint s : sources_) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    // Clips that outlive the device keep a stale id that no later device accepts.
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    if (openBackend == this) openBackend = nullptr;
  }

  // Makes up to `count` sources; a device may offer fewer.
  void makeSources(int count) {
    sources_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // OpenAL keeps an error until it is read, so an old one is cleared to make the check below
      // speak for alGenSources alone.
      alGetError();
      ALuint s = 0;
      alGenSources(1, &s);
      // The first refusal ends the loop and keeps what was made: if 32 are wanted and the 21st
      // fails, voiceCount() is 20.
      if (alGetError() != AL_NO_ERROR) break;
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
      sources_.push_back(s);
    }
  }

  int voiceCount() const override { return static_cast<int>(sources_.size()); }
  bool loopback() const override { return loopback_; }
  const std::string& deviceName() const override { return name_; }
  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }

  // Returns false when the clip has no device copy and none can be made, which leaves the voice as
  // it was, or when the device refuses to play. In the second case the buffer stays attached until
  // stop() is called.
  bool start(int v, const AudioClip& clip, float gain, float pitch, bool loop) override {
    const ALuint buffer = bufferOf(clip);
    if (buffer == 0) return false;
    const ALuint s = src(v);
    // OpenAL rejects a new AL_BUFFER on a playing or paused source, so it has to be stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Drops errors left by the setters above; only the play call decides the result.
    alGetError();
    alSourcePlay(s);
    return alGetError() == AL_NO_ERROR;
  }
  void stop(int v) override {
    alSourceStop(src(v));
    // Detaching matters as much as stopping: an attached buffer cannot be deleted when its clip
    // goes away.
    alSourcei(src(v), AL_BUFFER, 0);
  }
  void pause(int v) override { alSourcePause(src(v)); }
  void resume(int v) override {
    // alSourcePlay continues only a paused source. It would restart a playing one from the
    // beginning and set a stopped one going again.
    if (state(v) == VoiceState::Paused) alSourcePlay(src(v));
  }
  void setGain(int v, float gain) override { alSourcef(src(v), AL_GAIN, gain); }
  void setPitch(int v, float pitch) override { alSourcef(src(v), AL_PITCH, pitch); }
  void setLoop(int v, bool loop) override { alSourcei(src(v), AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
  VoiceState state(int v) const override {
    ALint s = AL_STOPPED;
    alGetSourcei(src(v), AL_SOURCE_STATE, &s);
    return toState(s);
  }
  float position(int v) const override {
    ALfloat seconds = 0.f;
    alGetSourcef(src(v), AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void setMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }
  // A failed upload goes unreported here; the clip's record is unchanged, so start() tries again.
  void preload(const AudioClip& clip) override { bufferOf(clip); }

  // `out` must hold frames * channels() floats: 512 stereo frames fill 1024. Returns false until
  // openLoopbackBackend has set renderSamples_.
  bool render(float* out, int frames) override {
#if defined(ALC_SOFT_loopback)
    if (!loopback_ || !renderSamples_) return false;
    renderSamples_(device_, out, frames);
    return true;
#else
    (void)out;
    (void)frames;
    return false;
#endif
  }

  // Ids are unique only within one device. A clip made under serial 1 with id 3 must not delete
  // buffer 3 of the device with serial 2, so a foreign owner is left alone.
  void releaseBuffer(DeviceBuffer& b) {
    if (b.owner != serial_) return;
    auto it = std::find(buffers_.begin(), buffers_.end(), b.id);
    if (it != buffers_.end()) {
      alDeleteBuffers(1, &b.id);
      buffers_.erase(it);
    }
    b = {};
  }

#if defined(ALC_SOFT_loopback)
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
#endif

 private:
  // Does no range check: `v` must lie in 0..voiceCount()-1.
  ALuint src(int v) const { return sources_[static_cast<std::size_t>(v)]; }

  // Gives the clip's buffer on this device, uploading the samples on first use, or 0 on failure. A
  // clip last used on an earlier device fails the owner test and gets a new copy. The clip's
  // record is written only after the upload has succeeded, so a failure leaves no half-made buffer
  // behind.
  ALuint bufferOf(const AudioClip& clip) {
    DeviceBuffer& b = clip.deviceBuffer();
    if (b.owner == serial_ && b.id != 0) return b.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Two formats are enough because AudioClip::fromPcm16 admits only one or two channels.
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto samples = clip.samples();
    // The size is in bytes: 100 stereo frames are 200 samples, or 400 bytes. OpenAL copies the
    // data during the call.
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers_.push_back(id);
    b = DeviceBuffer{id, serial_};
    return id;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  int rate_;
  int channels_;
  uint64_t serial_;
  std::string name_;
  std::vector<ALuint> sources_;
  std::vector<ALuint> buffers_;
};

// Takes over `device` in every case: it ends up in the returned backend or is closed. `failure` is
// written only when the result is null.
std::unique_ptr<AudioBackend> finish(ALCdevice* device, const ALCint* attributes, bool loopback, int rate, int channels,
                                     int voices, std::string& failure) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    failure = "the sound device refused a context";
    return nullptr;
  }
  auto backend = std::make_unique<AlBackend>(device, context, loopback, rate, channels);
  backend->makeSources(voices);
  if (backend->voiceCount() == 0) {
    // Returning destroys the backend, whose destructor closes the context and the device.
    failure = "the sound device offers no sources";
    return nullptr;
  }
  return backend;
}

}  // namespace

// An empty name opens the default device. The rate of 0 makes the constructor query it, while the
// 2 channels are simply what channels() will report.
std::unique_ptr<AudioBackend> openDeviceBackend(const std::string& deviceName, int voices, std::string& failure) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    failure = deviceName.empty() ? "no sound device" : "sound device '" + deviceName + "' cannot be opened";
    return nullptr;
  }
  return finish(device, nullptr, false, 0, 2, voices, failure);
}

std::unique_ptr<AudioBackend> openLoopbackBackend(int sampleRate, int channels, int voices, std::string& failure) {
#if defined(ALC_SOFT_loopback)
  // A null device asks the library itself, as no device is open yet.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    failure = "the OpenAL loopback extension (ALC_SOFT_loopback) is missing";
    return nullptr;
  }
  // Extension entry points come back as plain pointers; copying the bits avoids a cast between
  // object and function pointers.
  auto entry = [](const char* name, auto& fn) {
    void* p = alcGetProcAddress(nullptr, name);
    std::memcpy(&fn, &p, sizeof fn);
    return fn != nullptr;
  };
  LPALCLOOPBACKOPENDEVICESOFT openLoopback = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  if (!entry("alcLoopbackOpenDeviceSOFT", openLoopback) || !entry("alcIsRenderFormatSupportedSOFT", formatSupported) ||
      !entry("alcRenderSamplesSOFT", renderSamples)) {
    failure = "the OpenAL loopback entry points are missing";
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    failure = "loopback output must have one or two channels";
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    failure = "the OpenAL loopback device cannot be opened";
    return nullptr;
  }
  const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
  // The rate is tested first, so the device is not asked about zero or a negative one.
  if (sampleRate <= 0 || !formatSupported(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    failure = "the OpenAL loopback device does not render that format";
    return nullptr;
  }
  // Measured output should be the plain mix: no limiter and no head-related filtering.
  const ALCint attributes[] = {
    ALC_FORMAT_CHANNELS_SOFT,
    layout,
    ALC_FORMAT_TYPE_SOFT,
    ALC_FLOAT_SOFT,
    ALC_FREQUENCY,
    sampleRate,
#if defined(ALC_OUTPUT_LIMITER_SOFT)
    ALC_OUTPUT_LIMITER_SOFT,
    ALC_FALSE,
#endif
#if defined(ALC_HRTF_SOFT)
    ALC_HRTF_SOFT,
    ALC_FALSE,
#endif
    0
  };
  auto backend = finish(device, attributes, true, sampleRate, channels, voices, failure);
  // The downcast holds because finish() creates nothing but an AlBackend. This must happen before
  // the first render().
  if (backend) static_cast<AlBackend&>(*backend).renderSamples_ = renderSamples;
  return backend;
#else
  (void)sampleRate;
  (void)channels;
  (void)voices;
  failure = "this build of OpenAL has no loopback device";
  return nullptr;
#endif
}

// With no device open there is nothing to free, because the destructor has already deleted its
// buffers.
void releaseDeviceBuffer(DeviceBuffer& buffer) {
  if (openBackend) openBackend->releaseBuffer(buffer);
}

}  // namespace eng::detail
