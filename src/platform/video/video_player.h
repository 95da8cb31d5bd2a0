#pragma once
// A small video player for short promotional clips. prepare(file) checks that the clip is there
// and can be read; play and stop switch the playing state. There is no decoder: the output
// texture is a plain frame, the same for every clip. Main thread only.
#include <filesystem>
#include <memory>

#include "platform/scene/component.h"

namespace eng {

class Texture;

class VideoPlayer : public Component {
 public:
  static constexpr int kFrameWidth = 16;
  static constexpr int kFrameHeight = 9;

  VideoPlayer();
  ~VideoPlayer() override;

  // Takes `file` as the clip and prepares it: prepared when the file exists and can be read,
  // else not (an earlier clip's preparation is dropped either way). Stops a playing clip.
  void prepare(const std::filesystem::path& file);
  bool isPrepared() const { return prepared_; }
  const std::filesystem::path& source() const { return source_; }

  // Plays the prepared clip; without one nothing happens.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }

  // What the player shows; the same texture for the player's whole life.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::filesystem::path source_;
  bool prepared_ = false;
  bool playing_ = false;
  std::shared_ptr<Texture> texture_;
};

}  // namespace eng
