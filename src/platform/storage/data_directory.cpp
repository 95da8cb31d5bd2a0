/*
 * Picks the game's folder from an override, the environment or the working directory, taking the
 * first usable one. Variables are read through a replaceable function, so the order can be
 * exercised without changing the process environment; fromArguments() can supply the override.
 */
#include "platform/storage/data_directory.h"

#include <cstdlib>
#include <string_view>

#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> fromProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> nonEmpty(const DataDirectory::Environment& env, const char* name) {
  auto value = env(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

fs::path DataDirectory::resolve(const std::optional<fs::path>& override) {
  return resolve(override, fromProcessEnvironment);
}

fs::path DataDirectory::resolve(const std::optional<fs::path>& override, const Environment& env) {
  if (override && !override->empty()) return *override;
  if (auto dir = nonEmpty(env, "ZANDOR_DATA_DIR")) return fs::path(*dir);
  // A relative value is passed over: XDG_DATA_HOME=data with HOME=/home/u gives
  // /home/u/.local/share plus kAppId.
  if (auto xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / kAppId;
  if (auto home = nonEmpty(env, "HOME")) return fs::path(*home) / ".local" / "share" / kAppId;
  log::warning("storage: no HOME and no data directory set; using the working directory");
  return fs::path(kAppId);
}

std::optional<fs::path> DataDirectory::fromArguments(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  std::optional<fs::path> found;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The next argument is taken whatever it looks like; a bare flag in last place is ignored.
    if (arg == kFlag && i + 1 < argc) {
      found = fs::path(argv[++i]);
    } else if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=') {
      // The '=' test keeps out longer flags such as --data-dirs. An empty value replaces an
      // earlier one, and resolve() then treats it as unset.
      found = fs::path(arg.substr(kFlag.size() + 1));
    }
  }
  return found;
}

}  // namespace eng::storage
