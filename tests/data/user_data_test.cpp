// The record's JSON form: member names and order, the fruit box and first-open time, and which
// texts are refused as not being a record of ours.
#include <gtest/gtest.h>

#include <string>

#include "data/local_time.h"
#include "data/user_data.h"

namespace {

using Kelu::FruitStack;
using Kelu::LocalTime;
using Kelu::UserData;

LocalTime At(const char* text) { return *Kelu::ParseLocalTime(text); }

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
  EXPECT_EQ(Sample().ToJson(),
            R"({"nCoins":120,"characterSkin":"saw","characterSkins":["blade","saw"],"fruits":["apple"],)"
            R"("shownInShopItems":["saw","saw"],"shownInCompleteItems":["star"],)"
            R"("stacks":[{"fruit":"apple","coins":10},{"fruit":"kiwi","coins":25}],)"
            R"("level":7,"score":40,"bestScore":55,"firstOpenTime":"2024-02-29T23:59:58","fruitCount":3})");
}

TEST(UserDataJson, RoundTripsEveryField) {
  UserData d = Sample();
  d.characterSkin = "Größe \"1\" \\ ✓";
  d.nCoins = INT32_MIN;
  d.bestScore = INT32_MAX;
  auto back = UserData::FromJson(d.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
}

TEST(UserDataJson, MembersAreTakenByNameAndMissingOnesKeepNewRecordValues) {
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
  EXPECT_GE(empty->firstOpenTime, before);
  EXPECT_LE(empty->firstOpenTime, Kelu::LocalNow());
}

TEST(UserDataJson, RefusesTextsThatAreNotOurRecord) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"level\":1", "not valid JSON"},
      {"{\"level\":1} trailing", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {"null", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {R"({"nCoins":"12"})", "\"nCoins\""},
      {R"({"nCoins":1.5})", "\"nCoins\""},
      {R"({"nCoins":2147483648})", "\"nCoins\""},
      {R"({"level":-2147483649})", "\"level\""},
      {R"({"characterSkin":5})", "\"characterSkin\""},
      {R"({"fruits":"apple"})", "\"fruits\""},
      {R"({"characterSkins":["a",1]})", "\"characterSkins\""},
      {R"({"stacks":[["apple",3]]})", "\"stacks\""},
      {R"({"stacks":[{"fruit":"apple"}]})", "\"stacks\""},
      {R"({"stacks":[{"fruit":"apple","coins":"3"}]})", "\"stacks\""},
      {R"({"firstOpenTime":1700000000})", "\"firstOpenTime\""},
      {R"({"firstOpenTime":"2023-02-29T10:00:00"})", "\"firstOpenTime\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(UserData::FromJson(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(UserDataRepair, FixesLevelStartingItemsAndSelectedSkin) {
  const Kelu::StartingItems starting{{"basic", "blade"}, {"apple", "kiwi"}, true};
  struct Case {
    const char* json;
    int level;
    std::vector<std::string> skins;
    const char* skin;
    std::vector<std::string> fruits;
  };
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
  d->RepairAfterLoad({{}, {}, false});
  EXPECT_EQ(d->characterSkin, "saw");
}

TEST(LocalTimeText, ReadsOnlyValidDatesInTheFixedForm) {
  EXPECT_EQ(Kelu::FormatLocalTime(At("0999-01-02T03:04:05")), "0999-01-02T03:04:05");
  EXPECT_EQ(Kelu::FormatLocalTime(At("2024-12-31T23:59:59")), "2024-12-31T23:59:59");
  for (const char* bad : {"2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00",
                          "2024-01-01T00:60:00", "2024-01-01T00:00:60", "2024-01-01 00:00:00",
                          "2024-01-01T00:00:00Z", "2024-1-01T00:00:00", "+024-01-01T00:00:00", ""})
    EXPECT_FALSE(Kelu::ParseLocalTime(bad)) << bad;
  const LocalTime now = Kelu::LocalNow();
  EXPECT_EQ(Kelu::ParseLocalTime(Kelu::FormatLocalTime(now)), now);
}

}  // namespace
