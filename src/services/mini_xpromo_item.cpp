/*
 * Decides whether an item's video is present in the required version and fetches it when asked.
 * Init turns the configured name into a path and sets available; Download writes to those paths,
 * so Init runs first. A cached video counts only together with a version file that is at least as
 * new as the item's version.
 */
#include "services/mini_xpromo_item.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/storage/files.h"
#include "services/mini_xpromo_web.h"

namespace Kelu {
namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

void DeleteQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Two dots in a row are refused wherever they stand, so "a..b.mp4" fails as well as "../b.mp4".
bool MiniXPromoItem::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

// Leaves version untouched on failure. "+12" with blanks around it gives 12, while "12a", an empty
// text and a number too large for an int fail.
bool MiniXPromoItem::ParseVersion(std::string_view text, int& version) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  version = value;
  return true;
}

void MiniXPromoItem::Init(const std::string& directory) {
  if (Embbeded()) {
    file = EMBEDDED_DIRECTORY + file;
    available = true;
    return;
  }
  // The name is prefixed in place, so a second call would prefix it twice.
  file = directory + file;
  versionFile = file + VERSION_SUFFIX;
  available = false;
  if (!Exists(file)) return;
  const std::optional<std::string> text = eng::storage::readText(versionFile);
  int cached = 0;
  // With version 3 required, a cached 3 or 4 will do and a cached 2 will not.
  available = text && ParseVersion(*text, cached) && cached >= version;
}

eng::Routine MiniXPromoItem::Download(MiniXPromoWeb& web, std::function<void(bool)> onComplete) {
  // Without its version file an interrupted download leaves the item unavailable.
  DeleteQuietly(versionFile);
  auto answer = std::make_shared<MiniXPromoWeb::Answer>();
  eng::Routine request = web.Get(url, MiniXPromoWeb::VIDEO_TIMEOUT, answer);
  co_await std::move(request);
  if (!answer->NetworkError() && !answer->HttpError()) {
    const std::string& bytes = answer->response.body;
    // The version file goes last and only after the video was written, since its presence vouches
    // for the video.
    if (eng::storage::writeAtomic(file, bytes) && eng::storage::writeAtomic(versionFile, std::to_string(version)))
      available = true;
  }
  if (onComplete) onComplete(available);
}

}  // namespace Kelu
