#pragma once
// Sound effects by key, pitched one-shots and music.
#include <string>

#include "core/singleton.h"

namespace Kelu {

class SoundManager : public Singleton<SoundManager> {
 public:
  void PlaySFX(const std::string& key);
  void PlaySFX(const std::string& key, float pitch);
};

}  // namespace Kelu
