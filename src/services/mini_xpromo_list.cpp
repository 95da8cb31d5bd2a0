/*
 * Converts the cross-promotion configuration between JSON text and a list of items, without
 * throwing on malformed input. Parse fills a fresh item per object through the two readers, which
 * leave a field at its default when the value does not fit. Values are only copied: file names are
 * neither checked nor resolved here, so the caller has to do that before using them.
 */
#include "services/mini_xpromo_list.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace Kelu {
namespace {

using nlohmann::json;

void ReadString(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

// A value outside the int range is ignored rather than cut down: 3000000000 is above 2147483647,
// so out keeps what it had. A number written as 2.0 is not an integer to the parser and is ignored
// too.
void ReadInt(const json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return;
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
  // is compared in its own type; -5 takes the path below.
  if (it->is_number_unsigned()) {
    const uint64_t value = it->get<uint64_t>();
    if (value <= static_cast<uint64_t>(std::numeric_limits<int>::max())) out = static_cast<int>(value);
    return;
  }
  const int64_t value = it->get<int64_t>();
  if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
    out = static_cast<int>(value);
}

}  // namespace

std::optional<MiniXPromoList> MiniXPromoList::Parse(std::string_view text) {
  // With exceptions off, bad JSON comes back as a discarded value.
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  MiniXPromoList list;
  auto items = parsed.find("items");
  // An object without an items array is still a valid, empty configuration.
  if (items == parsed.end() || !items->is_array()) return list;
  for (const json& element : *items) {
    if (!element.is_object()) continue;
    auto item = std::make_shared<MiniXPromoItem>();
    ReadString(element, "id", item->id);
    ReadString(element, "packageName", item->packageName);
    ReadString(element, "storeUrl", item->storeUrl);
    ReadString(element, "file", item->file);
    ReadString(element, "url", item->url);
    ReadString(element, "title", item->title);
    ReadString(element, "incentiveText", item->incentiveText);
    ReadInt(element, "version", item->version);
    ReadInt(element, "priority", item->priority);
    list.items.push_back(std::move(item));
  }
  return list;
}

std::string MiniXPromoList::ToJson() const {
  // The ordered variant keeps the keys in the order written here; plain json would sort them.
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& item : this->items) {
    if (!item) continue;
    items.push_back(nlohmann::ordered_json{{"id", item->id},
                                           {"packageName", item->packageName},
                                           {"storeUrl", item->storeUrl},
                                           {"file", item->file},
                                           {"url", item->url},
                                           {"title", item->title},
                                           {"incentiveText", item->incentiveText},
                                           {"version", item->version},
                                           {"priority", item->priority}});
  }
  // Text that is not valid UTF-8 is written with replacement characters rather than refused.
  nlohmann::ordered_json root;
  root["items"] = std::move(items);
  return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Kelu
