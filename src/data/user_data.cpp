/*
 * Converts the player's record to JSON text and back, and repairs a record after loading. Reading
 * starts from a new record and overwrites a field only when its member is usable, so damage to one
 * member stays confined to it. A shared reader does the type checks and collects a note for each
 * loss. Repair is a separate step, because it needs the catalogue's starting items.
 */
#include "data/user_data.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Kelu {
namespace {

using nlohmann::json;

// Takes members by name. A member it cannot use leaves the field as it was (its new-record value)
// and says so in `lost`.
struct Reader {
  // Held by reference, so the parsed document must outlive the reader.
  const json& object;
  std::vector<std::string>* lost;

  // Absent and null look the same to the callers, which then keep the field without noting a loss.
  const json* member(const char* name) const {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
  }
  void note(const char* name, const char* what) const {
    if (lost) lost->push_back(std::string("member \"") + name + "\" " + what);
  }

  // Integers, also when written as integral floats ("5.0"), within 32 bits.
  static bool toInt(const json& value, int32_t& out) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // Tested first because the library's integer test is also true for unsigned values, and a huge
    // one read as signed could wrap into range.
    if (value.is_number_unsigned()) {
      const uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(kMax)) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    if (value.is_number_integer()) {
      const int64_t v = value.get<int64_t>();
      if (v < kMin || v > kMax) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    if (value.is_number_float()) {
      // The range is checked before the cast, since converting an out-of-range double to an
      // integer is undefined. 5.0 passes; 5.5 fails the floor test.
      const double v = value.get<double>();
      // Also false for infinities; a NaN fails every comparison.
      if (!(v >= static_cast<double>(kMin) && v <= static_cast<double>(kMax)) || std::floor(v) != v) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    return false;
  }

  // One row of the fruit box: our {"fruit", "coins"}, or a key/value pair as map entries are
  // commonly written.
  static bool toStack(const json& entry, FruitStack& out) {
    if (!entry.is_object()) return false;
    static constexpr const char* kForms[][2] = {{"fruit", "coins"}, {"Key", "Value"}, {"key", "value"}};
    // The first form with both names present decides, and a wrong type there refuses the row
    // without trying the others. {"Key": "a", "Value": 3} misses the first form and gives fruit
    // "a" with 3 coins.
    for (const auto& [id, coins] : kForms) {
      auto fruit = entry.find(id);
      auto amount = entry.find(coins);
      if (fruit == entry.end() || amount == entry.end()) continue;
      if (!fruit->is_string() || !toInt(*amount, out.coins)) return false;
      out.fruit = fruit->get<std::string>();
      return true;
    }
    return false;
  }

  void integer(const char* name, int32_t& out) const {
    const json* v = member(name);
    // `toInt` writes `out` only on success, so a refused value leaves the field untouched.
    if (v && !toInt(*v, out)) note(name, "is not a 32-bit integer; its new-record value is used");
  }
  void text(const char* name, std::string& out) const {
    const json* v = member(name);
    if (!v) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      note(name, "is not a string; its new-record value is used");
  }
  void texts(const char* name, std::vector<std::string>& out) const {
    const json* v = member(name);
    if (!v) return;
    if (!v->is_array()) return note(name, "is not an array of strings; its new-record value is used");
    // From here the saved list replaces the old contents, even when it is empty. ["a", 3, "b"]
    // gives "a" and "b".
    out.clear();
    out.reserve(v->size());
    for (const json& entry : *v)
      if (entry.is_string()) out.push_back(entry.get<std::string>());
    // Comparing sizes yields one note per list, however many entries were dropped.
    if (out.size() != v->size()) note(name, "has entries that are not strings; they are left out");
  }
  void stacks(const char* name, std::vector<FruitStack>& out) const {
    const json* v = member(name);
    if (!v) return;
    if (!v->is_array()) return note(name, "is not an array of fruit box rows; its new-record value is used");
    out.clear();
    out.reserve(v->size());
    for (const json& entry : *v)
      if (FruitStack stack; toStack(entry, stack)) out.push_back(std::move(stack));
    if (out.size() != v->size())
      note(name, "has rows that are neither {\"fruit\", \"coins\"} nor {\"Key\", \"Value\"}; they are left out");
  }
  void time(const char* name, LocalTime& out) const {
    const json* v = member(name);
    if (!v) return;
    // A value that is not a string takes the same path as text that does not parse.
    if (auto parsed = v->is_string() ? ParseLocalTime(v->get_ref<const std::string&>()) : std::nullopt)
      out = *parsed;
    else
      note(name, "is not a \"YYYY-MM-DDThh:mm:ss\" date and time; its new-record value is used");
  }
};

}  // namespace

// FromJson starts here as well, so a save without a usable first-open time gets the current time.
UserData UserData::New() {
  UserData data;
  data.firstOpenTime = LocalNow();
  return data;
}

std::string UserData::ToJson() const {
  // The ordered type keeps members in insertion order; the plain one would sort them by name.
  nlohmann::ordered_json j;
  j["nCoins"] = nCoins;
  j["characterSkin"] = characterSkin;
  j["characterSkins"] = characterSkins;
  j["fruits"] = fruits;
  j["shownInShopItems"] = shownInShopItems;
  j["shownInCompleteItems"] = shownInCompleteItems;
  // `box` refers into `j`, whose ordered members live in a vector. Adding another member may move
  // them, so the rows must be complete before "level" is set.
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

std::optional<UserData> UserData::FromJson(std::string_view text, std::string* error, std::vector<std::string>* lost) {
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before any member is read.
  const json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = parsed.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  UserData data = New();
  const Reader r{parsed, lost};
  r.integer("nCoins", data.nCoins);
  r.text("characterSkin", data.characterSkin);
  r.texts("characterSkins", data.characterSkins);
  r.texts("fruits", data.fruits);
  r.texts("shownInShopItems", data.shownInShopItems);
  r.texts("shownInCompleteItems", data.shownInCompleteItems);
  r.stacks("stacks", data.stacks);
  r.integer("level", data.level);
  r.integer("score", data.score);
  r.integer("bestScore", data.bestScore);
  r.time("firstOpenTime", data.firstOpenTime);
  r.integer("fruitCount", data.fruitCount);
  return data;
}

// Owned skins are filled before the selection, which is taken from their front: with starting
// skins "a" and "b", an empty record ends up owning both and wearing "a".
void UserData::RepairAfterLoad(const StartingItems& starting) {
  if (level < 1) level = 1;
  if (characterSkins.empty()) characterSkins = starting.skins;
  // When the catalogue has no skins, even an existing selection is replaced by the first owned
  // one. With no owned skin either, it stays as it was.
  if ((characterSkin.empty() || !starting.catalogueHasSkins) && !characterSkins.empty())
    characterSkin = characterSkins.front();
  if (fruits.empty()) fruits = starting.fruits;
}

}  // namespace Kelu
