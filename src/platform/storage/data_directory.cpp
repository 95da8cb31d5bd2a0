#include "platform/storage/data_directory.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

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

struct Current {
  std::optional<fs::path> override;
  std::optional<fs::path> resolved;
};

Current& state() {
  static Current current;
  return current;
}

}  // namespace

fs::path DataDirectory::resolve(const std::optional<fs::path>& override) {
  return resolve(override, fromProcessEnvironment);
}

fs::path DataDirectory::resolve(const std::optional<fs::path>& override, const Environment& env) {
  if (override && !override->empty()) return *override;
  if (auto dir = nonEmpty(env, "ZANDOR_DATA_DIR")) return fs::path(*dir);
  if (auto xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / kAppId;
  if (auto home = nonEmpty(env, "HOME")) return fs::path(*home) / ".local" / "share" / kAppId;
  log::warning("storage: no HOME and no data directory set; using the working directory");
  return fs::path(kAppId);
}

const fs::path& DataDirectory::current() {
  Current& s = state();
  if (!s.resolved) {
    s.resolved = resolve(s.override);
    std::error_code error;
    fs::create_directories(*s.resolved, error);
    if (error)
      log::warning("storage: cannot create the data directory " + s.resolved->string() + ": " + error.message());
    // A write cut off by a kill or a power loss leaves its temporary file behind.
    if (const int stale = removeStaleTemporaries(*s.resolved))
      log::info("storage: removed " + std::to_string(stale) + " temporary files of writes that were cut off");
  }
  return *s.resolved;
}

void DataDirectory::setOverride(std::optional<fs::path> directory) {
  state().override = std::move(directory);
  state().resolved.reset();
}

std::optional<fs::path> DataDirectory::fromArguments(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--data-dir";
  std::optional<fs::path> found;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kFlag && i + 1 < argc) {
      found = fs::path(argv[++i]);
    } else if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=') {
      found = fs::path(arg.substr(kFlag.size() + 1));
    }
  }
  return found;
}

}  // namespace eng::storage
