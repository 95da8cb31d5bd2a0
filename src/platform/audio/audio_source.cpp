/*
 * Holds the settings and the delay timer of one sound-playing component and passes the work to the
 * current AudioSystem. The own clip is tracked by the handle own_, while one-shots are reached
 * only through their owner. Setters store their value even when no audio system exists, and voices
 * started later read it. update() counts down a delayed play and then starts the clip as play()
 * would.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace eng {

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.f;
}  // namespace

AudioSource::~AudioSource() {
  // Voices hold a plain pointer to their source, so none may outlive it.
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->stopAllOf(*this);
}

bool AudioSource::canPlay() const { return !destroyPending() && isActiveAndEnabled(); }

void AudioSource::setClip(AudioClipPtr clip) {
  // Setting the same clip again must not interrupt it or cancel its delay.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  scheduled_ = false;
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->stop(own_);
  own_ = {};
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->refreshAllOf(*this);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->refreshAllOf(*this);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  // Goes to the own voice only; one-shots are started without looping and stay that way.
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->setLoop(own_, loop);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->refreshAllOf(*this);
}

// Stopping the old voice first keeps the own clip to one voice at a time. A handle whose sound has
// already ended is ignored by the system, and without a clip own_ becomes empty.
void AudioSource::startOwnClip() {
  AudioSystem* audio = AudioSystem::currentOrNull();
  if (!audio) return;
  audio->stop(own_);
  own_ = clip_ ? audio->start(*this, clip_, 1.f, loop_) : AudioVoice{};
}

void AudioSource::play() {
  if (!canPlay()) return;
  scheduled_ = false;
  paused_ = false;
  startOwnClip();
}

void AudioSource::playDelayed(float seconds) {
  if (!canPlay()) return;
  // Written as a negation so that NaN also plays at once instead of waiting forever.
  if (!(seconds > 0.f)) {
    play();
    return;
  }
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->stop(own_);
  own_ = {};
  paused_ = false;
  scheduled_ = true;
  delayLeft_ = seconds;
}

void AudioSource::update() {
  if (!scheduled_ || paused_) return;
  // Sound held by the system holds the countdown too, even if game time runs on.
  if (AudioSystem* audio = AudioSystem::currentOrNull(); audio && audio->paused()) return;
  delayLeft_ -= Runtime::current().time().deltaTime();
  // Frame times are floats; a hair left over still counts as due.
  if (delayLeft_ > 1e-6) return;
  scheduled_ = false;
  startOwnClip();
}

void AudioSource::stop() {
  scheduled_ = false;
  paused_ = false;
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->stopAllOf(*this);
  own_ = {};
}

void AudioSource::pause() {
  if (paused_) return;
  // The flag also halts a pending delay, because update() returns early while it is set.
  paused_ = true;
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->pauseAllOf(*this, true);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->pauseAllOf(*this, false);
}

bool AudioSource::isPlaying() const {
  // A delayed play has no voice yet, so the system could not report it.
  if (scheduled_ && !paused_) return true;
  const AudioSystem* audio = AudioSystem::currentOrNull();
  return audio && audio->anyPlayingOf(*this);
}

float AudioSource::time() const {
  const AudioSystem* audio = AudioSystem::currentOrNull();
  return audio ? audio->position(own_) : 0.f;
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !canPlay()) return;
  // The handle is dropped; stop, pause and volume changes find the voice by its owner.
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->start(*this, std::move(clip), volumeScale, false);
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::onApplicationPause(bool paused) {
  // Several sources may pass on the same change. Repeats do no harm, as voices already in the
  // wanted state are skipped.
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->setAppPaused(paused);
}

}  // namespace eng
