/*
 * Finds, decodes and caches clips by path. load() first resolves the path, which also empties the
 * cache if the runtime has changed, then looks in the map, and only on a miss searches the disk.
 * All state sits in one function-local cache without a lock.
 */
#include "platform/audio/audio_clips.h"

#include <filesystem>
#include <unordered_map>

#include "platform/audio/audio_system.h"
#include "platform/base/log.h"
#include "platform/scene/runtime.h"

namespace eng {

namespace {

struct Cache {
  // 0 stands for no live runtime.
  uint64_t runtimeSerial = 0;
  std::unordered_map<std::string, AudioClipPtr> clips;  // by resolved path
};

Cache& cache() {
  static Cache c;
  return c;
}

// The cache follows the live runtime; without one the default asset root serves.
std::filesystem::path resolve(const std::string& path) {
  Runtime* rt = Runtime::currentOrNull();
  Cache& c = cache();
  const uint64_t serial = rt ? rt->serial() : 0;
  if (c.runtimeSerial != serial) {
    c.clips.clear();
    c.runtimeSerial = serial;
  }
  return rt ? rt->resources().resolve(path) : Resources::defaultAssetRoot() / path;
}

// Suffixes are added, not swapped: "Sound/cut.v2" is tried as it stands, then as
// "Sound/cut.v2.wav" and "Sound/cut.v2.ogg". The error_code overloads make an unreadable path
// count as missing instead of throwing.
std::filesystem::path findFile(const std::filesystem::path& base) {
  std::error_code ec;
  if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path candidate = base;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

AudioClipPtr AudioClips::load(const std::string& path) {
  // Has to come before the lookup, since it may clear the map.
  const std::filesystem::path base = resolve(path);
  const std::string key = base.string();
  auto& clips = cache().clips;
  if (auto it = clips.find(key); it != clips.end()) return it->second;

  const std::filesystem::path file = findFile(base);
  if (file.empty()) return nullptr;
  AudioClipPtr clip = AudioClip::fromFile(file);
  if (!clip) {
    log::warning("Audio clip " + file.string() + " is not a WAV or Ogg Vorbis file that can be read");
    return nullptr;
  }
  // Uploads now, so that the first play need not wait for it.
  if (AudioSystem* audio = AudioSystem::currentOrNull()) audio->preload(*clip);
  clips.emplace(key, clip);
  return clip;
}

void AudioClips::clear() { cache().clips.clear(); }

int AudioClips::cachedCount() { return static_cast<int>(cache().clips.size()); }

}  // namespace eng
