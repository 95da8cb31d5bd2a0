#pragma once
// Clips by resource path under the asset root, decoded once and shared. A path may leave out its
// extension ("Sound/cut" finds Sound/cut.wav, else Sound/cut.ogg). The cache belongs to the
// current run: a new runtime starts with an empty one.
#include <string>

#include "platform/audio/audio_clip.h"

namespace eng {

class AudioClips {
 public:
  // Null when there is no such file, without a log line (the caller decides what to say). A file
  // that exists but cannot be decoded is null too and logged as a warning. Failures are not
  // cached, so a file that appears later is found.
  static AudioClipPtr load(const std::string& path);
  // Drops every cached clip (sources playing them keep theirs).
  static void clear();
  static int cachedCount();
};

}  // namespace eng
