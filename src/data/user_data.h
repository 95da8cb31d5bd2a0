#pragma once
// The player's persisted record and its JSON form: one compact object whose members are the
// fields below, in this order. The fruit box is written as an array of {"fruit": id, "coins": n}
// objects and the first-open time as a local "YYYY-MM-DDThh:mm:ss" text, so both survive a restart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/local_time.h"

namespace Kelu {

// One won level's row of the fruit box.
struct FruitStack {
  std::string fruit;
  int32_t coins = 0;
  friend bool operator==(const FruitStack&, const FruitStack&) = default;
};

// What the catalogue gives a record whose owned lists are empty.
struct StartingItems {
  std::vector<std::string> skins;   // free starting skins, catalogue order
  std::vector<std::string> fruits;  // free starting fruits, catalogue order
  bool catalogueHasSkins = false;
};

struct UserData {
  int32_t nCoins = 0;
  std::string characterSkin;
  std::vector<std::string> characterSkins;
  std::vector<std::string> fruits;
  std::vector<std::string> shownInShopItems;
  std::vector<std::string> shownInCompleteItems;
  std::vector<FruitStack> stacks;
  int32_t level = 1;
  int32_t score = 0;
  int32_t bestScore = 0;
  LocalTime firstOpenTime{};
  int32_t fruitCount = 0;

  friend bool operator==(const UserData&, const UserData&) = default;

  // A new player's record, first opened now.
  static UserData New();

  std::string ToJson() const;
  // Members are taken by name, so that one odd member never costs the player the rest of the
  // record. A missing or null member keeps its new-record value, and so does one of another type
  // or form; list entries of another form are left out. Each such loss is described in `lost`.
  // Read as well: integral numbers written as floats, the fruit box as {"Key": id, "Value": n}
  // pairs, a first-open time with fractional seconds or a zone (see ParseLocalTime).
  // Nothing, with the reason in `error`, only when the text is not a JSON object at all.
  static std::optional<UserData> FromJson(std::string_view text, std::string* error = nullptr,
                                          std::vector<std::string>* lost = nullptr);

  // The repairs a loaded record gets: level at least 1, the free starting items for empty
  // owned lists, and a selected skin when none is. Not a change worth saving by itself.
  void RepairAfterLoad(const StartingItems& starting);
};

}  // namespace Kelu
