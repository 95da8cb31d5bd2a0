/*
 * Holds a clip's path and two flags, prepared and playing, while the picture stays one small dark
 * texture made in the constructor. prepare() must succeed before play() has any effect.
 */
#include "platform/video/video_player.h"

#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/ui/texture.h"

namespace eng {
namespace {

std::shared_ptr<Texture> PlainFrame() {
  // A dark frame: what a clip shows before its first picture.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(VideoPlayer::kFrameWidth * VideoPlayer::kFrameHeight) * 4);
  // Four bytes per pixel, so 16 by 9 pixels take 576 bytes; alpha 255 makes the frame opaque.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 24;
    pixels[i + 1] = 20;
    pixels[i + 2] = 32;
    pixels[i + 3] = 255;
  }
  return std::make_shared<Texture>(VideoPlayer::kFrameWidth, VideoPlayer::kFrameHeight, TextureFormat::Rgba8,
                                   std::move(pixels));
}

bool Readable(const std::filesystem::path& file) {
  // With an error code a failed lookup returns false instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

VideoPlayer::VideoPlayer() : texture_(PlainFrame()) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::prepare(const std::filesystem::path& file) {
  playing_ = false;
  // The path is kept even when the file turns out unreadable.
  source_ = file;
  prepared_ = !file.empty() && Readable(file);
}

void VideoPlayer::play() {
  if (prepared_) playing_ = true;
}

void VideoPlayer::stop() { playing_ = false; }

}  // namespace eng
