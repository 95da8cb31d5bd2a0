#pragma once
// Where the game keeps its files: the save file, preferences, receipts, caches.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace eng::storage {

inline constexpr const char* kAppId = "com.kelu.zandor";

class DataDirectory {
 public:
  // Reads one environment variable; nothing when it is unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;

  // The directory, without touching the disk. First of:
  //   the override (a test's folder, `--data-dir DIR`, a phone host's app folder), used as it is;
  //   $ZANDOR_DATA_DIR, used as it is;
  //   $XDG_DATA_HOME/com.kelu.zandor (only an absolute XDG_DATA_HOME counts, as XDG says);
  //   $HOME/.local/share/com.kelu.zandor;
  //   com.kelu.zandor under the working directory, with a warning.
  // Empty values count as unset.
  static std::filesystem::path resolve(const std::optional<std::filesystem::path>& override = std::nullopt);
  static std::filesystem::path resolve(const std::optional<std::filesystem::path>& override, const Environment& env);

  // The value of "--data-dir DIR" or "--data-dir=DIR" on a command line (the last one wins).
  static std::optional<std::filesystem::path> fromArguments(int argc, const char* const* argv);
};

}  // namespace eng::storage
