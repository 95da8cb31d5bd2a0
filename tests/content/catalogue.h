/*
 * Locates the asset directory, parses JSON from it and collects the ids of a catalogue section,
 * reporting unreadable data through null, discarded or empty results that the tests can assert on.
 */
#pragma once
// The shop catalogue's ids, read from the shipped assets, so every test covers what the shop sells.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace content_test {

inline std::string AssetDir() {
  const char* dir = std::getenv("ZANDOR_ASSET_DIR");
  return dir ? std::string(dir) : std::string(ZANDOR_SOURCE_DIR) + "/assets";
}

// Exceptions are switched off for the parse, so malformed text gives a discarded value, while null
// means that the file did not open.
inline nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

inline std::vector<std::string> CatalogueIds(const char* section) {
  std::vector<std::string> ids;
  const nlohmann::json shop = ReadJson(AssetDir() + "/ShopData.json");
  // Without the file or the section the list stays empty, and a loop over it would check nothing.
  if (shop.is_object() && shop.contains(section))
    for (const auto& item : shop[section]) ids.push_back(item.at("id").get<std::string>());
  return ids;
}

inline std::vector<std::string> FruitIds() { return CatalogueIds("fruits"); }
inline std::vector<std::string> SkinIds() { return CatalogueIds("characterSkins"); }

}  // namespace content_test
