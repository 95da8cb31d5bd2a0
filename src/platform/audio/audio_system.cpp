/*
 * Shares a fixed set of backend voices among all sources. start() claims a slot and returns a
 * handle of slot and id; later calls check the id, so a handle to a finished sound does nothing.
 * tick() runs as a runtime system: it follows the runtime's pause state, advances voice clocks and
 * frees voices that have ended. Each slot in voices_ matches the backend voice of the same index,
 * and id 0 marks it free.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"

namespace eng {

AudioSystem* AudioSystem::current_ = nullptr;

namespace {

// Starts at 1 because 0 marks a free slot. Ids only grow, so a smaller id means an older sound.
std::atomic<uint64_t> nextVoiceId{1};

bool audioSwitchedOff() {
  const char* env = std::getenv("ZANDOR_NO_AUDIO");
  // Anything but an empty value or exactly "0" switches sound off, so "false" does too.
  return env && *env && std::strcmp(env, "0") != 0;
}

// Returns null with `failure` set when there is no device to use. The environment switch is tested
// after None and Loopback, so loopback output works in spite of it.
std::unique_ptr<detail::AudioBackend> openBackend(const AudioDeviceOptions& o, std::string& failure) {
  const int voices = std::max(1, o.voices);
  switch (o.output) {
    case AudioOutput::None: failure = "sound output is switched off"; return nullptr;
    case AudioOutput::Loopback: return detail::openLoopbackBackend(o.sampleRate, o.channels, voices, failure);
    case AudioOutput::Default:
    case AudioOutput::Named: break;
  }
  if (audioSwitchedOff()) {
    failure = "sound is switched off by ZANDOR_NO_AUDIO";
    return nullptr;
  }
  if (o.output == AudioOutput::Named && !o.deviceName.empty()) {
    if (auto named = detail::openDeviceBackend(o.deviceName, voices, failure)) return named;
    // The second attempt gets its own string, so `failure` still tells why the named device did
    // not open.
    std::string ignored;
    if (auto fallback = detail::openDeviceBackend({}, voices, ignored)) {
      log::warning("Audio: " + failure + "; using " + fallback->deviceName());
      return fallback;
    }
    return nullptr;
  }
  return detail::openDeviceBackend({}, voices, failure);
}

}  // namespace

// Needs a live runtime. The serial is kept with the pointer because a later runtime could sit at
// the same address.
AudioSystem::AudioSystem(AudioDeviceOptions options)
    : runtime_(&Runtime::current()), runtimeSerial_(runtime_->serial()) {
  assert(current_ == nullptr && "only one audio system may exist at a time");
  current_ = this;
  std::string failure;
  backend_ = openBackend(options, failure);
  if (!backend_) {
    log::warning("Audio: " + failure + "; the game runs silent");
    // From here on backend_ is set, so the other methods use it without a null check.
    backend_ = detail::makeNullBackend(std::max(1, options.voices));
  } else if (!backend_->loopback()) {
    log::info("Audio: playing on " + backend_->deviceName());
  }
  voices_.resize(static_cast<std::size_t>(backend_->voiceCount()));
  // tick() only reacts to changes, so the pause state at the start is copied here.
  appPaused_ = runtime_->paused();
  runtime_->addSystem(this);
}

// Voices are released while the device is open: this may drop the last reference to a clip, whose
// buffer is then freed on that device. The system leaves the runtime only if it is the very one it
// joined.
AudioSystem::~AudioSystem() {
  for (int i = 0; i < voiceCount(); ++i)
    if (voices_[static_cast<std::size_t>(i)].id != 0) release(i);
  backend_.reset();
  if (Runtime* rt = Runtime::currentOrNull(); rt == runtime_ && rt->serial() == runtimeSerial_) rt->removeSystem(this);
  if (current_ == this) current_ = nullptr;
}

AudioSystem& AudioSystem::current() {
  assert(current_ && "no audio system is running");
  return *current_;
}

AudioSystem* AudioSystem::currentOrNull() { return current_; }

bool AudioSystem::silent() const { return backend_->silent(); }
bool AudioSystem::isLoopback() const { return backend_->loopback(); }
const std::string& AudioSystem::deviceName() const { return backend_->deviceName(); }
int AudioSystem::sampleRate() const { return backend_->sampleRate(); }
int AudioSystem::channels() const { return backend_->channels(); }

bool AudioSystem::renderLoopback(float* out, int frames) {
  if (!out || frames <= 0) return false;
  if (backend_->render(out, frames)) return true;
  const int ch = std::max(1, backend_->channels());
  // Callers get silence rather than old memory: 256 stereo frames clear 512 floats.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * ch, 0.f);
  return false;
}

void AudioSystem::setPaused(bool paused) {
  gamePaused_ = paused;
  applyPause();
}

void AudioSystem::setAppPaused(bool paused) {
  appPaused_ = paused;
  applyPause();
}

// Each voice has two separate holds, systemPaused and userPaused, and sounds only when neither is
// set. The device is touched only if the other hold is off. A voice paused by its source before a
// game pause therefore stays paused when the game resumes, until pauseAllOf lifts its own hold.
void AudioSystem::applyPause() {
  const bool hold = paused();
  for (int i = 0; i < voiceCount(); ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.id == 0 || v.systemPaused == hold) continue;
    v.systemPaused = hold;
    if (v.userPaused) continue;
    if (hold)
      backend_->pause(i);
    else
      backend_->resume(i);
  }
}

void AudioSystem::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  backend_->setMasterGain(volume_);
}

void AudioSystem::preload(const AudioClip& clip) { backend_->preload(clip); }

int AudioSystem::busyVoiceCount() const {
  int n = 0;
  for (int i = 0; i < voiceCount(); ++i) n += voices_[static_cast<std::size_t>(i)].id != 0 && sounding(i) ? 1 : 0;
  return n;
}

// Clocks advance by unscaled time, so slow motion does not stretch sounds. Paused voices do not
// count as stopped and keep their slots.
void AudioSystem::tick() {
  if (runtime_->paused() != appPaused_) setAppPaused(runtime_->paused());
  const float dt = runtime_->time().unscaledDeltaTime();
  const long frame = runtime_->time().frameCount();
  for (int i = 0; i < voiceCount(); ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.id == 0) continue;
    // A sound started during this frame has not yet lived through any of it.
    if (v.startFrame != frame) backend_->advance(i, dt);
    if (!sounding(i)) release(i);
  }
}

// Mute is applied as zero gain, so the voice goes on playing and unmuting picks up mid-sound.
float AudioSystem::gainOf(const Voice& v) const {
  const AudioSource& s = *v.owner;
  return s.mute() ? 0.f : s.volume() * v.volumeScale;
}

// Takes the first free slot, or else evicts a sound. Returns an empty handle when there is no
// clip, every voice loops or the backend refuses.
AudioVoice AudioSystem::start(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool loop) {
  if (!clip) return {};
  int slot = -1;
  for (int i = 0; i < voiceCount() && slot < 0; ++i)
    if (voices_[static_cast<std::size_t>(i)].id == 0) slot = i;
  if (slot < 0) {
    // Every voice is busy: the oldest sound that ends by itself makes room.
    uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < voiceCount(); ++i) {
      const Voice& v = voices_[static_cast<std::size_t>(i)];
      // With ids 7 (looping), 9 and 12, voice 9 gives way. Loops are spared because they would not
      // come back by themselves.
      if (!v.loop && v.id < oldest) {
        oldest = v.id;
        slot = i;
      }
    }
    if (slot < 0) return {};
    release(slot);
  }
  Voice& v = voices_[static_cast<std::size_t>(slot)];
  v.owner = &owner;
  v.volumeScale = std::max(0.f, volumeScale);
  v.loop = loop;
  v.userPaused = false;
  v.systemPaused = false;
  v.startFrame = runtime_->time().frameCount();
  if (!backend_->start(slot, *clip, gainOf(v), owner.pitch(), loop)) {
    // The backend may have attached the clip before failing; stop() makes it let go, and the slot
    // stays free.
    backend_->stop(slot);
    v = Voice{};
    return {};
  }
  v.clip = std::move(clip);
  // The id is set only after a successful start, which is what makes the slot count as taken.
  v.id = nextVoiceId++;
  // A sound started during a pause takes its voice now and is held until the pause ends.
  if (paused()) {
    v.systemPaused = true;
    backend_->pause(slot);
  }
  return AudioVoice{slot, v.id};
}

// Slots are reused, so the index alone proves nothing: handle {3, 9} finds nothing once slot 3
// holds id 14.
AudioSystem::Voice* AudioSystem::find(AudioVoice h) {
  if (h.id == 0 || h.index < 0 || h.index >= voiceCount()) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(h.index)];
  return v.id == h.id ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::find(AudioVoice h) const { return const_cast<AudioSystem*>(this)->find(h); }

bool AudioSystem::sounding(int index) const { return backend_->state(index) != detail::VoiceState::Stopped; }

// The backend lets go of the clip before the slot drops its reference, since a clip's buffer
// cannot be deleted while attached.
void AudioSystem::release(int index) {
  backend_->stop(index);
  voices_[static_cast<std::size_t>(index)] = Voice{};
}

void AudioSystem::stop(AudioVoice h) {
  if (find(h)) release(h.index);
}

void AudioSystem::stopAllOf(const AudioSource& owner) {
  for (int i = 0; i < voiceCount(); ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.id != 0 && v.owner == &owner) release(i);
  }
}

// The counterpart of applyPause for one source.
void AudioSystem::pauseAllOf(const AudioSource& owner, bool pause) {
  for (int i = 0; i < voiceCount(); ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.id == 0 || v.owner != &owner || v.userPaused == pause) continue;
    v.userPaused = pause;
    // The system already holds the voice; the flag just set decides what happens when that hold
    // ends.
    if (v.systemPaused) continue;
    if (pause)
      backend_->pause(i);
    else
      backend_->resume(i);
  }
}

void AudioSystem::refreshAllOf(const AudioSource& owner) {
  for (int i = 0; i < voiceCount(); ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.id == 0 || v.owner != &owner) continue;
    // Recomputed from the source's current settings, with the voice's own scale kept: volume 0.5
    // and scale 0.4 give 0.2.
    backend_->setGain(i, gainOf(v));
    backend_->setPitch(i, owner.pitch());
  }
}

void AudioSystem::setLoop(AudioVoice h, bool loop) {
  if (Voice* v = find(h)) {
    // Kept in the slot too, because start() reads it when choosing a voice to evict.
    v->loop = loop;
    backend_->setLoop(h.index, loop);
  }
}

bool AudioSystem::playing(AudioVoice h) const {
  const Voice* v = find(h);
  return v && !v->userPaused && sounding(h.index);
}

bool AudioSystem::anyPlayingOf(const AudioSource& owner) const {
  for (int i = 0; i < voiceCount(); ++i) {
    const Voice& v = voices_[static_cast<std::size_t>(i)];
    // systemPaused is left out on purpose of the test: a sound held by a game or app pause still
    // counts as playing.
    if (v.id != 0 && v.owner == &owner && !v.userPaused && sounding(i)) return true;
  }
  return false;
}

float AudioSystem::position(AudioVoice h) const {
  const Voice* v = find(h);
  // A stale handle or a stopped voice gives 0.
  return v && sounding(h.index) ? backend_->position(h.index) : 0.f;
}

}  // namespace eng
