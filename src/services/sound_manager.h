#pragma once
// Sound effects by key, pitched one-shots and music. Clips come from the "Sound" resource folder
// and are cached per key, a missing one included (it is logged once). Effects follow the player's
// sound switch, music the music switch.
//
// All unpitched effects share one source as overlapping one-shots. A source's pitch applies to
// everything it plays, so each pitched effect takes a source of its own from a pool; the source
// goes back after the clip's nominal length, so the pool grows only to the largest number of
// pitched effects that overlap.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/entity.h"

namespace Kelu {

class SoundManager : public Singleton<SoundManager> {
 public:
  using ClipMap = std::unordered_map<std::string, eng::AudioClipPtr>;

  // The clip of `key` in the resource folder, or null. Looked up once per key and run.
  eng::AudioClipPtr GetAudioClip(const std::string& key);

  void PlaySFX(const std::string& key);
  void PlaySFX(const std::string& key, float pitch);

  // Nothing while music is switched off or `key` is already the current music.
  void PlayMusic(const std::string& key, bool loop = false, float delay = 0.f);
  void StopMusic();
  // Starts the current music again if it was started, is not sounding and music is on.
  void ResumeMusic();
  void SetLoopMusic(bool value);
  // Music was started and not stopped; says nothing about whether it sounds right now.
  bool MusicPlaying() const { return !currentMusicKey.empty(); }

  // The clip cache, including keys whose clip is missing (null).
  ClipMap& Dict() { return dict; }
  eng::AudioSource* SfxPlayer() const { return sfxPlayer.get(); }
  eng::AudioSource* MusicPlayer() const { return musicPlayer.get(); }
  // Idle pitched sources, the one released first at the front.
  const std::vector<eng::Ref<eng::AudioSource>>& PitchedSfxPlayers() const { return pitchedSfxPlayers; }

  void awake() override;

 private:
  eng::AudioSource* TakePitchedPlayer();

  eng::Ref<eng::AudioSource> sfxPlayer;
  eng::Ref<eng::AudioSource> musicPlayer;
  std::string currentMusicKey;
  std::vector<eng::Ref<eng::AudioSource>> pitchedSfxPlayers;
  std::string resourceFolder = "Sound";
  ClipMap dict;
};

}  // namespace Kelu
