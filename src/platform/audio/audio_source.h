#pragma once
// A component that plays sound: its own clip (play, playDelayed, loop) and any number of
// overlapping one-shots. Volume, pitch and mute apply to everything it plays, one-shots included.
// Sound is 2D: sources are not placed in space. A source stops all its sound when its object
// becomes inactive, it is disabled or destroyed; calls on an inactive source are ignored.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/component.h"

namespace eng {

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the source's own clip; one-shots play on.
  void setClip(AudioClipPtr clip);

  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  // Playback rate: 2 plays an octave higher in half the time. Clamped to 0.01..8.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Muted sound keeps playing, unheard.
  bool mute() const { return mute_; }
  void setMute(bool mute);
  // Plays the clip whenever the source becomes active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the own clip from its beginning (restarting it if it plays).
  void play();
  // Starts the own clip after `seconds` of game time: the wait follows the time scale and halts
  // while sound is paused. Until then the source counts as playing.
  void playDelayed(float seconds);
  // Ends the own clip, a pending delayed play and every one-shot.
  void stop();
  void pause();
  void unPause();
  // True while the own clip plays or waits for its delay, or any one-shot still sounds; false
  // while paused by pause(). A game or app pause does not change it.
  bool isPlaying() const;
  // Seconds into the own clip (0 when it does not play).
  float time() const;

  // Plays `clip` once over whatever the source is playing, without making it the source's clip.
  void playOneShot(AudioClipPtr clip, float volumeScale = 1.f);

  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  bool canPlay() const;
  void startOwnClip();

  AudioClipPtr clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool paused_ = false;
  bool scheduled_ = false;
  double delayLeft_ = 0.0;
  AudioVoice own_;
};

}  // namespace eng
