#pragma once
// One promoted app of the cross-promotion: its store link, its tile texts and its video, which is
// either embedded in the app or downloaded into the cache directory with a version file beside
// it. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/routine.h"

namespace Kelu {

class MiniXPromoWeb;

class MiniXPromoItem {
 public:
  static constexpr const char* EMBEDDED_DIRECTORY = "XPromo/Mini/";
  static constexpr const char* VERSION_SUFFIX = ".version";

  std::string id;
  std::string packageName;
  std::string storeUrl;
  // The video's plain file name as configured; after Init the path it resolves to.
  std::string file;
  std::string url;  // empty: the video is embedded in the app
  std::string title;
  std::string incentiveText;
  int version = 0;
  int priority = 0;

  const std::string& VersionFile() const { return versionFile; }
  bool Available() const { return available; }
  bool Embbeded() const { return url.empty(); }
  bool Active() const { return priority > 0; }

  // Whether a configured `file` may name a file of the cache: a plain name, never a path that
  // could reach outside it.
  static bool IsPlainFileName(std::string_view name);
  // The version a version file's text holds: a decimal integer, blanks around it allowed.
  static bool ParseVersion(std::string_view text, int& version);

  // Resolves the paths (embedded: under the app's resources; downloadable: under `directory`,
  // the cache directory with its trailing separator) and finds out whether the video is there
  // in the required version. A version file that holds no number leaves the item unavailable.
  void Init(const std::string& directory);

  // Downloads the video into the cache (a routine over several frames) and reports Available.
  eng::Routine Download(MiniXPromoWeb& web, std::function<void(bool)> onComplete = nullptr);

 private:
  std::string versionFile;
  bool available = false;
};

}  // namespace Kelu
