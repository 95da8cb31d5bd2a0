#include "data/user_data.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Kelu {
namespace {

using nlohmann::json;

// Collects the first reason a record is refused.
struct Reader {
  const json& object;
  std::string error;

  const json* member(const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
  }
  bool fail(const char* name, const char* what) {
    if (error.empty()) error = std::string("member \"") + name + "\" " + what;
    return false;
  }

  static bool toInt(const json& value, int32_t& out) {
    if (value.is_number_unsigned()) {
      const uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    if (value.is_number_integer()) {
      const int64_t v = value.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    return false;
  }

  bool integer(const char* name, int32_t& out) {
    const json* v = member(name);
    if (!v) return true;
    return toInt(*v, out) || fail(name, "is not a 32-bit integer");
  }
  bool text(const char* name, std::string& out) {
    const json* v = member(name);
    if (!v) return true;
    if (!v->is_string()) return fail(name, "is not a string");
    out = v->get<std::string>();
    return true;
  }
  bool texts(const char* name, std::vector<std::string>& out) {
    const json* v = member(name);
    if (!v) return true;
    if (!v->is_array()) return fail(name, "is not an array of strings");
    out.clear();
    out.reserve(v->size());
    for (const json& entry : *v) {
      if (!entry.is_string()) return fail(name, "is not an array of strings");
      out.push_back(entry.get<std::string>());
    }
    return true;
  }
  bool stacks(const char* name, std::vector<FruitStack>& out) {
    const json* v = member(name);
    if (!v) return true;
    constexpr const char* kShape = "is not an array of {\"fruit\": string, \"coins\": integer}";
    if (!v->is_array()) return fail(name, kShape);
    out.clear();
    out.reserve(v->size());
    for (const json& entry : *v) {
      if (!entry.is_object()) return fail(name, kShape);
      auto fruit = entry.find("fruit");
      auto coins = entry.find("coins");
      FruitStack stack;
      if (fruit == entry.end() || !fruit->is_string() || coins == entry.end() || !toInt(*coins, stack.coins))
        return fail(name, kShape);
      stack.fruit = fruit->get<std::string>();
      out.push_back(std::move(stack));
    }
    return true;
  }
  bool time(const char* name, LocalTime& out) {
    const json* v = member(name);
    if (!v) return true;
    if (!v->is_string()) return fail(name, "is not a \"YYYY-MM-DDThh:mm:ss\" string");
    auto parsed = ParseLocalTime(v->get_ref<const std::string&>());
    if (!parsed) return fail(name, "is not a \"YYYY-MM-DDThh:mm:ss\" string");
    out = *parsed;
    return true;
  }
};

}  // namespace

UserData UserData::New() {
  UserData data;
  data.firstOpenTime = LocalNow();
  return data;
}

std::string UserData::ToJson() const {
  nlohmann::ordered_json j;
  j["nCoins"] = nCoins;
  j["characterSkin"] = characterSkin;
  j["characterSkins"] = characterSkins;
  j["fruits"] = fruits;
  j["shownInShopItems"] = shownInShopItems;
  j["shownInCompleteItems"] = shownInCompleteItems;
  auto& box = j["stacks"] = nlohmann::ordered_json::array();
  for (const FruitStack& stack : stacks) box.push_back({{"fruit", stack.fruit}, {"coins", stack.coins}});
  j["level"] = level;
  j["score"] = score;
  j["bestScore"] = bestScore;
  j["firstOpenTime"] = FormatLocalTime(firstOpenTime);
  j["fruitCount"] = fruitCount;
  // Ids come from the catalogue, but a stray byte must not cost the player the save.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<UserData> UserData::FromJson(std::string_view text, std::string* error) {
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = parsed.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  UserData data = New();
  Reader r{parsed, {}};
  const bool ok = r.integer("nCoins", data.nCoins) && r.text("characterSkin", data.characterSkin) &&
                  r.texts("characterSkins", data.characterSkins) && r.texts("fruits", data.fruits) &&
                  r.texts("shownInShopItems", data.shownInShopItems) &&
                  r.texts("shownInCompleteItems", data.shownInCompleteItems) && r.stacks("stacks", data.stacks) &&
                  r.integer("level", data.level) && r.integer("score", data.score) &&
                  r.integer("bestScore", data.bestScore) && r.time("firstOpenTime", data.firstOpenTime) &&
                  r.integer("fruitCount", data.fruitCount);
  if (!ok) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  return data;
}

void UserData::RepairAfterLoad(const StartingItems& starting) {
  if (level < 1) level = 1;
  if (characterSkins.empty()) characterSkins = starting.skins;
  if ((characterSkin.empty() || !starting.catalogueHasSkins) && !characterSkins.empty())
    characterSkin = characterSkins.front();
  if (fruits.empty()) fruits = starting.fruits;
}

}  // namespace Kelu
