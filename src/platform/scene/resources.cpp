/*
 * Maps paths to things a game loads: prefab builders registered in code, and text or JSON read
 * from below one asset root. A Prefab shares its builder with the registry and runs it on a newly
 * created root object. json() reads through readText() and keeps the outcome, success or failure,
 * under the path it was asked for.
 */
#include "platform/scene/resources.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/log.h"
#include "platform/scene/object.h"

namespace eng {

Object* Prefab::instantiate(Object* parent) const {
  if (!builder_) return nullptr;
  std::string name = path_;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  Object* root = Object::create(name, parent);
  (*builder_)(*root);
  return root;
}

Resources::Resources() : root_(defaultAssetRoot()) {}
Resources::~Resources() = default;

std::filesystem::path Resources::defaultAssetRoot() {
  if (const char* env = std::getenv("ZANDOR_ASSET_DIR"); env && *env) return env;
#ifdef ZANDOR_SOURCE_DIR
  std::filesystem::path source = std::filesystem::path(ZANDOR_SOURCE_DIR) / "assets";
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) return source;
#endif
  return "assets";
}

// Drops cached records because they came from the old root, so pointers from json() dangle after
// this call; registered prefabs and assets stay.
void Resources::setAssetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  records_.clear();
}

void Resources::registerPrefab(const std::string& path, Prefab::Builder builder) {
  // A new pointer replaces the old one, so Prefabs handed out earlier keep the earlier builder and
  // do not compare equal to new ones.
  prefabs_[path] = std::make_shared<const Prefab::Builder>(std::move(builder));
}

Prefab Resources::prefab(const std::string& path) const {
  auto it = prefabs_.find(path);
  if (it == prefabs_.end()) return {};
  return Prefab(path, it->second);
}

std::optional<std::string> Resources::readText(const std::string& path) const {
  std::ifstream in(root_ / path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const nlohmann::json* Resources::json(const std::string& path) {
  if (auto it = records_.find(path); it != records_.end()) return it->second.get();
  std::string file = path;
  // The size test comes first because size() - 5 would wrap round for a short path. "Map" becomes
  // "Map.json", while "Map.json" stays as it is.
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  std::unique_ptr<nlohmann::json> record;
  if (auto text = readText(file)) {
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_discarded()) {
      record = std::make_unique<nlohmann::json>(std::move(parsed));
    } else {
      log::error("Resource '" + path + "' is not valid JSON");
    }
  } else {
    log::error("Resource '" + path + "' not found under " + root_.string());
  }
  auto* raw = record.get();
  records_[path] = std::move(record);  // a miss is cached too, so it is reported once
  return raw;
}

}  // namespace eng
