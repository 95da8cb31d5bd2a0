/*
 * Converts the catalogue's JSON into typed lists of skins and fruits. The field readers check one
 * member at a time, and the list reader drops an entry as soon as one of them refuses. Loading
 * replaces both lists, so nothing from an earlier load remains.
 */
#include "data/shop_data.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Kelu {
namespace {

using nlohmann::json;

// An absent or null member counts as success and leaves `out` at its default; false means the
// value is present but not an integer within 32 bits. A float such as 2.0 is refused too.
bool readInt(const json& item, const char* name, int32_t& out) {
  auto it = item.find(name);
  if (it == item.end() || it->is_null()) return true;
  if (!it->is_number_integer()) return false;
  if (it->is_number_unsigned()) {
    // Compared as unsigned, because 18446744073709551615 read as a signed 64-bit number would
    // become -1 and pass the range test.
    const uint64_t v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  const int64_t v = it->get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool readText(const json& item, const char* name, std::string& out) {
  auto it = item.find(name);
  if (it == item.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

template <class Item>
void readList(const json& record, const char* name, std::vector<Item>& out) {
  out.clear();
  auto list = record.find(name);
  if (list == record.end()) return;
  if (!list->is_array()) {
    eng::log::warning(std::string("[ShopData] \"") + name + "\" is not a list; it is left empty");
    return;
  }
  for (const json& entry : *list) {
    Item item;
    // A refusal midway leaves `item` half filled, which does no harm because it is local and gets
    // dropped.
    const bool ok = entry.is_object() && readText(entry, "id", item.id) && readInt(entry, "price", item.price) &&
                    readText(entry, "image", item.image) && readInt(entry, "levelToUnlock", item.levelToUnlock) &&
                    readInt(entry, "order", item.order);
    if (!ok) {
      eng::log::warning(std::string("[ShopData] skipping a malformed entry of \"") + name + "\": " + entry.dump());
      continue;
    }
    out.push_back(std::move(item));
  }
}

}  // namespace

void ShopData::Load(const json& record) {
  if (!record.is_object()) {
    eng::log::warning("[ShopData] the catalogue is not a JSON object; the shop is empty");
    characterSkins.clear();
    fruits.clear();
    return;
  }
  readList(record, "characterSkins", characterSkins);
  readList(record, "fruits", fruits);
}

}  // namespace Kelu
