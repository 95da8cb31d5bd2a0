#include "services/sound_manager.h"

namespace Kelu {

// Playback lands with the sound assets; until then effects are silent.
void SoundManager::PlaySFX(const std::string&) {}
void SoundManager::PlaySFX(const std::string&, float) {}

}  // namespace Kelu
