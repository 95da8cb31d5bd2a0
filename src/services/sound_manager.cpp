#include "services/sound_manager.h"

#include "data/preference.h"
#include "platform/audio/audio_clips.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/tween/tweens.h"

namespace Kelu {
namespace {

// While the app shuts down the preferences may be gone; stay quiet then.
bool SfxOn() {
  const Preference* preference = Preference::Instance();
  return preference && preference->SfxOn();
}

bool MusicOn() {
  const Preference* preference = Preference::Instance();
  return preference && preference->MusicOn();
}

}  // namespace

void SoundManager::awake() {
  std::vector<eng::AudioSource*> sources;
  gameObject().getComponents(sources);
  if (sources.size() < 2) {
    // A lone source already on the object stays there unused.
    sources = {gameObject().addComponent<eng::AudioSource>(), gameObject().addComponent<eng::AudioSource>()};
  }
  sfxPlayer = sources[0];
  musicPlayer = sources[1];
}

eng::AudioClipPtr SoundManager::GetAudioClip(const std::string& key) {
  eng::AudioClipPtr clip;
  try {
    if (auto it = dict.find(key); it != dict.end()) return it->second;
    const std::string path = resourceFolder + "/" + key;
    clip = eng::AudioClips::load(path);
    if (!clip) eng::log::error(path + " not exist");
    dict.emplace(key, clip);
  } catch (...) {
    // A sound is never worth more than silence.
  }
  return clip;
}

void SoundManager::PlaySFX(const std::string& key) {
  if (!SfxOn()) return;
  eng::AudioClipPtr clip = GetAudioClip(key);
  if (!clip || !sfxPlayer) return;
  sfxPlayer->playOneShot(std::move(clip));
}

eng::AudioSource* SoundManager::TakePitchedPlayer() {
  while (!pitchedSfxPlayers.empty()) {
    eng::AudioSource* source = pitchedSfxPlayers.front().get();
    pitchedSfxPlayers.erase(pitchedSfxPlayers.begin());
    if (source) return source;
  }
  return gameObject().addComponent<eng::AudioSource>();
}

void SoundManager::PlaySFX(const std::string& key, float pitch) {
  if (!SfxOn()) return;
  eng::AudioClipPtr clip = GetAudioClip(key);
  if (!clip) return;
  eng::AudioSource* source = TakePitchedPlayer();
  source->setPitch(pitch);
  const float length = clip->length();
  source->playOneShot(std::move(clip));

  // The source is busy for the clip's nominal length whatever the pitch, and on real time, so a
  // paused or slowed game does not hold it.
  eng::Ref<eng::AudioSource> handle(source);
  auto handBack = [this, handle] { pitchedSfxPlayers.push_back(handle); };
  if (!eng::Tweens::currentOrNull()) {
    handBack();
    return;
  }
  eng::Tweens::delayedCall(length, handBack, true).setTarget(eng::Ref<eng::Entity>(this));
}

void SoundManager::PlayMusic(const std::string& key, bool loop, float delay) {
  if (!MusicOn() || key == currentMusicKey) return;
  currentMusicKey = key;
  eng::AudioClipPtr clip = GetAudioClip(key);
  if (!clip || !musicPlayer) return;
  // The clip becomes the source's own, so the delay, the loop flag and ResumeMusic act on it.
  musicPlayer->setClip(std::move(clip));
  musicPlayer->setLoop(loop);
  musicPlayer->playDelayed(delay);
}

void SoundManager::StopMusic() {
  currentMusicKey.clear();
  if (musicPlayer) musicPlayer->stop();
}

void SoundManager::ResumeMusic() {
  if (!MusicOn() || currentMusicKey.empty() || !musicPlayer || musicPlayer->isPlaying()) return;
  musicPlayer->play();
}

void SoundManager::SetLoopMusic(bool value) {
  if (musicPlayer) musicPlayer->setLoop(value);
}

}  // namespace Kelu
