// The record's JSON form: member names and order, the fruit box and first-open time, what the
// reader takes from members of other forms, and which texts are refused as not being a record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/local_time.h"
#include "data/user_data.h"

namespace {

using Kelu::FruitStack;
using Kelu::LocalTime;
using Kelu::UserData;

// Dereferences the parse result unchecked, so pass only text that is a valid time.
LocalTime At(const char* text) { return *Kelu::ParseLocalTime(text); }

// The numbers all differ, so two fields swapped in reading or writing would show. The repeated
// "saw" checks that lists keep duplicates, and the date is a leap day.
UserData Sample() {
  UserData d;
  d.nCoins = 120;
  d.characterSkin = "saw";
  d.characterSkins = {"blade", "saw"};
  d.fruits = {"apple"};
  d.shownInShopItems = {"saw", "saw"};
  d.shownInCompleteItems = {"star"};
  d.stacks = {{"apple", 10}, {"kiwi", 25}};
  d.level = 7;
  d.score = 40;
  d.bestScore = 55;
  d.firstOpenTime = At("2024-02-29T23:59:58");
  d.fruitCount = 3;
  return d;
}

TEST(UserDataJson, WritesOneCompactObjectWithTheFieldsInOrder) {
  // Comparing the whole text pins the member names, their order and the absence of spaces, so
  // renaming or moving a field fails here.
  EXPECT_EQ(Sample().ToJson(),
            R"({"nCoins":120,"characterSkin":"saw","characterSkins":["blade","saw"],"fruits":["apple"],)"
            R"("shownInShopItems":["saw","saw"],"shownInCompleteItems":["star"],)"
            R"("stacks":[{"fruit":"apple","coins":10},{"fruit":"kiwi","coins":25}],)"
            R"("level":7,"score":40,"bestScore":55,"firstOpenTime":"2024-02-29T23:59:58","fruitCount":3})");
}

TEST(UserDataJson, RoundTripsEveryField) {
  UserData d = Sample();
  // Quotes and a backslash need escaping, and the other characters take several bytes in UTF-8.
  // The two numbers are the ends of the 32-bit range.
  d.characterSkin = "Größe \"1\" \\ ✓";
  d.nCoins = INT32_MIN;
  d.bestScore = INT32_MAX;
  auto back = UserData::FromJson(d.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
}

TEST(UserDataJson, MembersAreTakenByNameAndMissingOnesKeepNewRecordValues) {
  // The members are out of order, one is unknown and nCoins is null. Null counts as missing, so
  // the coins stay at 0 and the read still succeeds.
  auto d = UserData::FromJson(R"({"fruitCount":2,"unknown":[1,2],"level":3,"nCoins":null,"characterSkins":["x"]})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->level, 3);
  EXPECT_EQ(d->fruitCount, 2);
  EXPECT_EQ(d->nCoins, 0);
  EXPECT_EQ(d->characterSkins, std::vector<std::string>{"x"});
  EXPECT_TRUE(d->fruits.empty());
  EXPECT_TRUE(d->stacks.empty());

  // With no first-open time on file, the record counts as opened now.
  const LocalTime before = Kelu::LocalNow();
  auto empty = UserData::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->level, 1);
  // The clock cannot be fixed, so the time is held between one reading taken before the call and
  // one taken after it.
  EXPECT_GE(empty->firstOpenTime, before);
  EXPECT_LE(empty->firstOpenTime, Kelu::LocalNow());
}

TEST(UserDataJson, RefusesOnlyTextsThatAreNotAJsonObject) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The first three fail as JSON: empty, cut short, and a full object followed by more text. The
  // others parse, but their top value is an array, null or a string.
  const Case cases[] = {
      {"", "not valid JSON"},         {"{\"level\":1", "not valid JSON"}, {"{\"level\":1} trailing", "not valid JSON"},
      {"[1,2]", "not a JSON object"}, {"null", "not a JSON object"},      {"\"text\"", "not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(UserData::FromJson(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
  }
}

// The sample record with one member written another way: what the reader makes of it.
TEST(UserDataJson, AMemberOfAnotherFormIsReadOrFallsBackAlone) {
  struct Case {
    const char* member;
    const char* value;                      // JSON text put in place of the sample's
    std::function<void(UserData&)> expect;  // the change from the sample; none: read unchanged
    bool lost;                              // the reader reports the member as not (fully) used
  };
  // Each helper returns a change to be run later, by which time its own parameter is gone, so the
  // value is captured by copy.
  const auto level = [](int v) { return [v](UserData& d) { d.level = v; }; };
  const auto coins = [](int v) { return [v](UserData& d) { d.nCoins = v; }; };
  const auto box = [](std::vector<FruitStack> rows) { return [rows](UserData& d) { d.stacks = rows; }; };
  const auto opened = [](const char* at) { return [at](UserData& d) { d.firstOpenTime = At(at); }; };
  // A bad scalar becomes the new-record default, not the sample's value: 5.5 gives level 1, not 7.
  // 2147483648 is one above the 32-bit maximum and is refused in both spellings, while
  // -2147483648.0 just fits. In the long box, the array, the plum without coins, the numeric key
  // and the 0.5 are dropped; apple 10 and kiwi 25 remain, which equals the sample, so only the
  // report shows the loss.
  const Case cases[] = {
      // Integral floats are integers; anything else an int field cannot hold is its default.
      {"level", "5.0", level(5), false},
      {"level", "7e0", {}, false},
      {"level", "5.5", level(1), true},
      {"level", "\"6\"", level(1), true},
      {"level", "true", level(1), true},
      {"nCoins", "-2147483648.0", coins(INT32_MIN), false},
      {"nCoins", "2147483648", coins(0), true},
      {"nCoins", "2147483648.0", coins(0), true},
      {"nCoins", "-1e300", coins(0), true},
      {"nCoins", "[120]", coins(0), true},
      {"fruitCount", "{}", [](UserData& d) { d.fruitCount = 0; }, true},
      {"characterSkin", "5", [](UserData& d) { d.characterSkin.clear(); }, true},
      // Lists keep the entries they can use.
      {"fruits", "\"apple\"", [](UserData& d) { d.fruits.clear(); }, true},
      {"characterSkins", R"(["blade",1,null,"saw"])", {}, true},
      {"shownInCompleteItems", R"([["star"]])", [](UserData& d) { d.shownInCompleteItems.clear(); }, true},
      // The fruit box in either common pair form, integral floats included.
      {"stacks", R"([{"Key":"apple","Value":10},{"Key":"kiwi","Value":25.0}])", {}, false},
      {"stacks", R"([{"key":"apple","value":10},{"fruit":"kiwi","coins":25}])", {}, false},
      {"stacks",
       R"([{"fruit":"apple","coins":10},["kiwi",3],{"fruit":"plum"},{"Key":5,"Value":1},)"
       R"({"fruit":"fig","coins":0.5},{"Key":"kiwi","Value":25}])",
       {},
       true},
      {"stacks", R"({"apple":10})", box({}), true},
      // A first-open time with fractional seconds or a zone keeps its clock time.
      {"firstOpenTime", R"("2024-02-29T23:59:58.123")", {}, false},
      {"firstOpenTime", R"("2024-02-29T23:59:58.1234567+02:00")", {}, false},
      {"firstOpenTime", R"("2024-01-01T10:00:00Z")", opened("2024-01-01T10:00:00"), false},
      {"firstOpenTime", R"("2024-01-01T10:00:00-0530")", opened("2024-01-01T10:00:00"), false},
  };
  for (const Case& c : cases) {
    // The ordered form keeps the members in their written order, and assigning to an existing name
    // replaces its value in place, so the rest of the record is unchanged.
    auto record = nlohmann::ordered_json::parse(Sample().ToJson());
    record[c.member] = nlohmann::ordered_json::parse(c.value);
    const std::string text = record.dump();
    std::vector<std::string> lost;
    auto d = UserData::FromJson(text, nullptr, &lost);
    ASSERT_TRUE(d) << text;
    // Built afresh for each case, so one row's change cannot leak into the next.
    UserData expected = Sample();
    if (c.expect) c.expect(expected);
    EXPECT_EQ(*d, expected) << text;
    // One report per member, however many of its entries were dropped: the long box loses four and
    // still counts once.
    ASSERT_EQ(lost.size(), c.lost ? 1u : 0u) << text;
    if (c.lost) {
      EXPECT_NE(lost[0].find(std::string("\"") + c.member + "\""), std::string::npos) << lost[0];
    }
  }
}

TEST(UserDataJson, AnUnusableFirstOpenTimeCountsAsNow) {
  // A number, 29 February in a year that has none, a time without seconds, and a plain word. Each
  // costs only this member: the level is still read, and the loss is reported once.
  for (const char* value : {"1700000000", R"("2023-02-29T10:00:00")", R"("2024-01-01T10:00")", R"("yesterday")"}) {
    const LocalTime before = Kelu::LocalNow();
    std::vector<std::string> lost;
    auto d = UserData::FromJson(std::string(R"({"level":4,"firstOpenTime":)") + value + "}", nullptr, &lost);
    ASSERT_TRUE(d) << value;
    EXPECT_EQ(d->level, 4) << value;
    EXPECT_GE(d->firstOpenTime, before) << value;
    EXPECT_LE(d->firstOpenTime, Kelu::LocalNow()) << value;
    EXPECT_EQ(lost.size(), 1u) << value;
  }
}

TEST(UserDataRepair, FixesLevelStartingItemsAndSelectedSkin) {
  // In order: the starting skins, the starting fruits, and whether the catalogue has any skin to
  // resolve a selection with.
  const Kelu::StartingItems starting{{"basic", "blade"}, {"apple", "kiwi"}, true};
  struct Case {
    const char* json;
    int level;
    std::vector<std::string> skins;
    const char* skin;
    std::vector<std::string> fruits;
  };
  // Levels below 1 become 1. Starting items fill only an empty list, so a player who owns just
  // "saw" is not given "basic". An empty selection takes the first owned skin; the first row
  // expects "basic", so the skin list has to be filled before the selection is made.
  const Case cases[] = {
      {R"({"level":0})", 1, {"basic", "blade"}, "basic", {"apple", "kiwi"}},
      {R"({"level":-5})", 1, {"basic", "blade"}, "basic", {"apple", "kiwi"}},
      {R"({"level":9,"characterSkins":["saw"],"fruits":["lemon"]})", 9, {"saw"}, "saw", {"lemon"}},
      {R"({"characterSkin":"","characterSkins":["saw","star"]})", 1, {"saw", "star"}, "saw", {"apple", "kiwi"}},
      // A selected skin is kept even when the player does not own it: the catalogue resolves it.
      {R"({"characterSkin":"star","characterSkins":["saw"]})", 1, {"saw"}, "star", {"apple", "kiwi"}},
  };
  for (const Case& c : cases) {
    auto d = UserData::FromJson(c.json);
    ASSERT_TRUE(d) << c.json;
    d->RepairAfterLoad(starting);
    EXPECT_EQ(d->level, c.level) << c.json;
    EXPECT_EQ(d->characterSkins, c.skins) << c.json;
    EXPECT_EQ(d->characterSkin, c.skin) << c.json;
    EXPECT_EQ(d->fruits, c.fruits) << c.json;
  }

  // Without any catalogue skin nothing can resolve the selection, so the first owned one is used.
  auto d = UserData::FromJson(R"({"characterSkin":"star","characterSkins":["saw"]})");
  // The same record kept "star" in the table above. With the flag false it changes to "saw", so
  // the flag alone decides whether an unowned selection survives.
  d->RepairAfterLoad({{}, {}, false});
  EXPECT_EQ(d->characterSkin, "saw");
}

TEST(LocalTimeText, ReadsValidDatesWithOptionalFractionAndZone) {
  // A year below 1000 must keep its leading zero, or the text would not have the four digits the
  // reader asks for.
  EXPECT_EQ(Kelu::FormatLocalTime(At("0999-01-02T03:04:05")), "0999-01-02T03:04:05");
  EXPECT_EQ(Kelu::FormatLocalTime(At("2024-12-31T23:59:59")), "2024-12-31T23:59:59");
  // The fraction is cut, not rounded: rounding .9 up would move this time into 2025. The zone is
  // checked for form and then dropped without shifting the clock, so -0800 still gives 23:59:59.
  for (const char* other : {"2024-12-31T23:59:59.9", "2024-12-31T23:59:59.999999999", "2024-12-31T23:59:59Z",
                            "2024-12-31T23:59:59+14", "2024-12-31T23:59:59-0800", "2024-12-31T23:59:59.5+05:30"})
    EXPECT_EQ(Kelu::ParseLocalTime(other), At("2024-12-31T23:59:59")) << other;
  // The first five have the right shape but a value out of range, such as 31 April or second 60.
  // The rest break the shape: a space for the T, a short or signed field, a dot without digits, a
  // second fraction, a trailing space, a lowercase z, or zone parts of the wrong length or range.
  // The signed year matters because a lenient number parser would accept it.
  for (const char* bad :
       {"2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00",
        "2024-01-01T00:00:60", "2024-01-01 00:00:00", "2024-1-01T00:00:00", "+024-01-01T00:00:00", "",
        "2024-01-01T00:00:00.", "2024-01-01T00:00:00.5.5", "2024-01-01T00:00:00Z ", "2024-01-01T00:00:00z",
        "2024-01-01T00:00:00+2:00", "2024-01-01T00:00:00+24:00", "2024-01-01T00:00:00+02:60",
        "2024-01-01T00:00:00+02:0", "2024-01-01T00:00:00+020", "2024-01-01T00:00:00Z+02"})
    EXPECT_FALSE(Kelu::ParseLocalTime(bad)) << bad;
  // Text holds whole seconds only, so this equality also requires that the current time carries no
  // fraction. Otherwise a saved first-open time would differ after loading.
  const LocalTime now = Kelu::LocalNow();
  EXPECT_EQ(Kelu::ParseLocalTime(Kelu::FormatLocalTime(now)), now);
}

}  // namespace
