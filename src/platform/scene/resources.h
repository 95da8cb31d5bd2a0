#pragma once
// Resources by path. Records are JSON files under the asset root ("PatternList" ->
// assets/PatternList.json); templates are prefabs: builders registered by path, and every copy of
// a template builds a fresh object tree.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>

namespace eng {

class Object;

class Prefab {
 public:
  using Builder = std::function<void(Object& root)>;
  Prefab() = default;
  Prefab(std::string path, std::shared_ptr<const Builder> builder)
      : path_(std::move(path)), builder_(std::move(builder)) {}

  const std::string& path() const { return path_; }
  explicit operator bool() const { return builder_ != nullptr; }
  friend bool operator==(const Prefab& a, const Prefab& b) { return a.builder_ == b.builder_; }

  // Builds a fresh copy: an active root object named after the template, under `parent` if given.
  Object* instantiate(Object* parent = nullptr) const;

 private:
  std::string path_;
  std::shared_ptr<const Builder> builder_;
};

class Resources {
 public:
  Resources();
  ~Resources();

  // Where asset files live: ZANDOR_ASSET_DIR, else the source tree's assets/, else ./assets.
  static std::filesystem::path defaultAssetRoot();
  const std::filesystem::path& assetRoot() const { return root_; }
  void setAssetRoot(std::filesystem::path root);

  void registerPrefab(const std::string& path, Prefab::Builder builder);
  // An empty Prefab when nothing is registered under `path`.
  Prefab prefab(const std::string& path) const;
  bool hasPrefab(const std::string& path) const { return prefabs_.count(path) != 0; }

  // A JSON record, parsed once and cached; nullptr when missing or unreadable (logged once).
  const nlohmann::json* json(const std::string& path);
  // Raw file contents under the asset root; `path` may carry its extension.
  std::optional<std::string> readText(const std::string& path) const;
  std::filesystem::path resolve(const std::string& path) const { return root_ / path; }

  // Typed assets (materials, fruit kinds, sprites) by path. A loader runs on the first request
  // and its result is kept; asking for the wrong type yields null.
  template <class T>
  void registerAsset(const std::string& path, std::shared_ptr<T> asset) {
    assets_.insert_or_assign(path, Stored{std::type_index(typeid(T)), std::move(asset), nullptr});
  }
  template <class T>
  void registerAssetLoader(const std::string& path, std::function<std::shared_ptr<T>()> loader) {
    assets_.insert_or_assign(path,
                             Stored{std::type_index(typeid(T)), nullptr,
                                    [loader = std::move(loader)]() -> std::shared_ptr<void> { return loader(); }});
  }
  template <class T>
  std::shared_ptr<T> asset(const std::string& path) {
    auto it = assets_.find(path);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    if (!it->second.value && it->second.loader) it->second.value = it->second.loader();
    return std::static_pointer_cast<T>(it->second.value);
  }
  // The asset only if it was made already: never runs its loader.
  template <class T>
  std::shared_ptr<T> assetIfMade(const std::string& path) const {
    auto it = assets_.find(path);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->second.value);
  }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Prefab::Builder>> prefabs_;
  std::map<std::string, std::unique_ptr<nlohmann::json>> records_;
  struct Stored {
    std::type_index type;
    std::shared_ptr<void> value;
    std::function<std::shared_ptr<void>()> loader;
  };
  std::map<std::string, Stored> assets_;
};

}  // namespace eng
