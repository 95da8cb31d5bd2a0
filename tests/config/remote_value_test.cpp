/*
 * Pins down how a fetched JSON value or a built-in default is read as text, integer, number and
 * flag, and which response bodies are accepted as a set of values. Both tests are tables: a row
 * holds an input with its expected results, and the loop puts the row's name or body into the
 * trace so that a failure names its row. The four readings are checked separately, since a value
 * can satisfy one of them and send another to the default.
 */
#include "platform/services/remote_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using eng::RemoteDefault;
using eng::RemoteValue;
using nlohmann::json;

TEST(RemoteValue, ReadsAFetchedValueOnlyWhenItHasTheReadTypeElseTheDefault) {
  struct Case {
    const char* name;
    std::optional<json> fetched;
    // An int default also serves asDouble, as 10 gives 10.0, but a float default does not serve
    // asLong: the object row with 60.f expects 0 there.
    std::optional<RemoteDefault> fallback;
    std::string text;
    // Needs the full 64 bits: 4294967299 is 2^32 + 3, so a cut to 32 bits would show up as 3.
    int64_t integer;
    double number;
    bool flag;
  };
  const Case cases[] = {
      {"nothing fetched: the int default", std::nullopt, int32_t{10}, "", 10, 10.0, false},
      {"an integer", json(3), int32_t{10}, "", 3, 3.0, false},
      {"an integer as text does not count", json("3"), int32_t{10}, "3", 10, 10.0, false},
      {"a fraction is no integer", json(3.5), int32_t{10}, "", 10, 3.5, false},
      {"beyond 32 bits is kept whole", json(int64_t{4294967299}), int32_t{2}, "", 4294967299, 4294967299.0, false},
      {"beyond 63 bits keeps the low 64", json(std::numeric_limits<uint64_t>::max()), int32_t{2}, "", -1,
       18446744073709551615.0, false},
      {"a negative integer", json(-7), int32_t{0}, "", -7, -7.0, false},
      {"a bool", json(true), false, "", 0, 0.0, true},
      {"a bool as text does not count", json("true"), false, "true", 0, 0.0, false},
      {"a number is no bool", json(1), false, "", 1, 1.0, false},
      {"null falls back", json(nullptr), std::string("4e7b1f0c"), "4e7b1f0c", 0, 0.0, false},
      {"an object falls back", json::object({{"a", 1}}), 60.f, "", 0, 60.0, false},
      {"an integer serves a float key", json(45), 60.f, "", 45, 45.0, false},
      {"text", json("abc"), std::string("def"), "abc", 0, 0.0, false},
      {"no value and no default", std::nullopt, std::nullopt, "", 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RemoteValue v(c.fetched, c.fallback);
    EXPECT_EQ(v.asString(), c.text);
    EXPECT_EQ(v.asLong(), c.integer);
    EXPECT_DOUBLE_EQ(v.asDouble(), c.number);
    EXPECT_EQ(v.asBool(), c.flag);
  }
}

TEST(RemoteValue, ParsesOnlyOneJsonObject) {
  struct Case {
    std::string body;
    // Counted after parsing, so a repeated key counts once.
    int keys;  // -1: refused
  } cases[] = {
      {R"({"games_for_rating": 3, "ironsource_id": "abc", "level_test": true})", 3},
      {"{}", 0},
      {R"({"a": 1, "a": 2})", 1},
      {"[1, 2]", -1},
      {"3", -1},
      {"\"text\"", -1},
      {"", -1},
      {"{", -1},
      {R"({"a": 1} trailing)", -1},
      {"{\"a\": \"\xff\"}", -1},
      {std::string(R"({"a": )") + std::string(10, '[') + std::string(10, ']') + "}", 1},
      {std::string(R"({"a": )") + std::string(40, '[') + std::string(40, ']') + "}", -1},
      {R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", 1},
  };
  // The nesting limit lies between the two bracket rows: ten arrays inside the object pass and
  // forty are refused, while brackets inside a string are text and add no depth.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto values = eng::parseRemoteValues(c.body);
    if (c.keys < 0) {
      EXPECT_FALSE(values);
    } else {
      // Fatal, because the next check dereferences the result.
      ASSERT_TRUE(values);
      EXPECT_EQ(static_cast<int>(values->size()), c.keys);
    }
  }
}

}  // namespace
