/*
 * Checks a store of int and float settings that is kept in a JSON file. Each change is written at
 * once, so the tests compare the file itself with what the store holds, and open a second store on
 * the same path to see what a restart would find. Other tests start from a damaged or partly
 * unusable file and check what is saved from it, what is set aside and how often a warning is
 * logged. The warnings gathered by the base fixture are part of the expected result.
 */
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/storage/files.h"
#include "platform/storage/json_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::storage::KeyValueStore;

class Prefs : public TempDirTest {
 protected:
  fs::path file() const { return dir_ / "prefs.json"; }
  void put(std::string_view content) {
    std::ofstream out(file(), std::ios::binary);
    out << content;
  }
  // Gives JSON null when the file is missing or can't be parsed, which differs from the empty
  // object of a store without entries.
  nlohmann::json onDisk() const { return eng::storage::readJsonFile(file()).value_or(nullptr); }
};

TEST_F(Prefs, MissingFileIsAnEmptyStoreAndWritesNothing) {
  const KeyValueStore store(file());
  EXPECT_FALSE(store.hasKey("OPTION_SFX"));
  EXPECT_EQ(store.getInt("OPTION_SFX", 1), 1);
  EXPECT_EQ(store.getInt("PlayCount"), 0);
  EXPECT_EQ(store.getFloat("tunning_Speed", 2.5f), 2.5f);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(warnings_.empty());  // a first start is not a problem
}

TEST_F(Prefs, EverySetIsOnDiskAtOnce) {
  {
    KeyValueStore store(file());
    store.setInt("OPTION_SFX", 0);
    store.setInt("PlayCount", 7);
    // The store is still open here, so the values were written by the set calls and not by its
    // end.
    EXPECT_EQ(onDisk(), (nlohmann::json{{"OPTION_SFX", 0}, {"PlayCount", 7}}));
    store.setFloat("tunning_RandomAngle", 0.7f);
    store.setInt("PlayCount", 8);
  }
  const KeyValueStore reread(file());
  EXPECT_EQ(reread.getInt("OPTION_SFX", 1), 0);
  EXPECT_EQ(reread.getInt("PlayCount"), 8);
  EXPECT_EQ(reread.getFloat("tunning_RandomAngle"), 0.7f);
  // Repeated saves leave no temporary files next to the store.
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(Prefs, IntsAndFloatsStayApartInTheFile) {
  KeyValueStore store(file());
  store.setInt("whole", 3);
  store.setFloat("wholeFloat", 3.0f);
  store.setFloat("fraction", 0.7f);
  // A whole number far beyond the int range, used below to show that being whole is not enough to
  // be read as an int.
  store.setFloat("huge", 1e20f);
  const nlohmann::json json = onDisk();
  EXPECT_TRUE(json["whole"].is_number_integer());
  EXPECT_TRUE(json["wholeFloat"].is_number_float());
  EXPECT_TRUE(json["fraction"].is_number_float());
  const std::string text = eng::storage::readText(file()).value();
  // The ".0" is what keeps a whole float apart from an int when the file is read again.
  EXPECT_NE(text.find(": 3.0"), std::string::npos) << text;
  EXPECT_NE(text.find(": 0.7"), std::string::npos) << text;
  // 0.7f widened to a double is 0.69999998..., so "0.69" would appear if the double's digits were
  // written.
  EXPECT_EQ(text.find("0.69"), std::string::npos) << text;  // the float's own digits, not its double's

  const KeyValueStore reread(file());
  EXPECT_EQ(reread.getInt("whole"), 3);
  EXPECT_EQ(reread.getFloat("wholeFloat"), 3.0f);
  // Asking for the other type gives the default.
  EXPECT_EQ(reread.getFloat("whole", -1.0f), -1.0f);
  EXPECT_EQ(reread.getInt("fraction", -1), -1);
  // Except that a whole float is that integer, as other writers store 0 as 0.0.
  EXPECT_EQ(reread.getInt("wholeFloat", -1), 3);
  EXPECT_EQ(reread.getInt("huge", -1), -1);  // whole, but no int
  EXPECT_TRUE(reread.hasKey("whole") && reread.hasKey("wholeFloat"));
}

TEST_F(Prefs, SettingAKeyReplacesItsType) {
  KeyValueStore store(file());
  store.setFloat("k", 1.5f);
  store.setInt("k", 2);
  EXPECT_EQ(store.getInt("k"), 2);
  // The earlier 1.5 is gone, not kept beside the int under the same key.
  EXPECT_EQ(store.getFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(KeyValueStore(file()).getInt("k"), 2);
}

TEST_F(Prefs, ExtremeValuesSurviveTheFileBitForBit) {
  KeyValueStore::Entries entries = {{"intMin", INT_MIN}, {"intMax", INT_MAX}, {"zero", 0}};
  // Includes negative zero, the smallest normal and the smallest denormal float, both ends of the
  // range, and fractions without an exact binary form.
  const float special[] = {0.0f,  -0.0f,        FLT_MIN, -FLT_MAX,   FLT_MAX, std::nextafter(0.0f, 1.0f),
                           1e20f, 123456792.0f, 0.1f,    1.0f / 3.0f};
  for (size_t i = 0; i < std::size(special); ++i) entries["special" + std::to_string(i)] = special[i];
  // memcpy, not std::bit_cast: the web build's libc++ has none.
  auto floatOf = [](uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  };
  auto bitsOf = [](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  };
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 rng(17);
  for (int i = 0; i < 2000; ++i) {
    float f;
    // Random bit patterns cover all magnitudes evenly by exponent. Those that are NaN or infinite
    // are drawn again, since the store holds only finite floats.
    do f = floatOf(static_cast<uint32_t>(rng()));
    while (!std::isfinite(f));
    entries["random" + std::to_string(i)] = f;
  }
  const auto back = KeyValueStore::parse(KeyValueStore::serialize(entries));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), entries.size());
  for (const auto& [key, value] : entries) {
    const auto& other = back->at(key);
    // The types must agree first, because std::get throws when the other alternative is held.
    ASSERT_EQ(value.index(), other.index()) << key;
    // Compared by bits, since 0.0f == -0.0f would hide a lost sign.
    if (const float* f = std::get_if<float>(&value))
      EXPECT_EQ(bitsOf(*f), bitsOf(std::get<float>(other))) << key << " " << *f;
    else
      EXPECT_EQ(std::get<int>(value), std::get<int>(other)) << key;
  }
}

TEST_F(Prefs, ADamagedFileKeepsEveryEntryStillWholeAndIsKeptAside) {
  using nlohmann::json;
  const std::string whole =
      "{\n  \"OPTION_MUSIC\": 1,\n  \"OPTION_SFX\": 0,\n  \"OPTION_VIBRATION\": 0,\n"
      "  \"PlayCount\": 12,\n  \"RatingRequestShown\": 1\n}\n";
  std::string badByteInAKey = whole;
  // Puts a raw control character in place of the S, which JSON doesn't allow inside a string.
  badByteInAKey[whole.find("SFX")] = '\x01';
  std::string badByteInANumber = whole;
  // Turns 12 into x2, so the key stays readable but its value doesn't.
  badByteInANumber[whole.find("12")] = 'x';
  // An entry is kept only if it is whole itself, wherever the damage lies. With the comma missing
  // after "OPTION_SFX": 0, that entry is lost, while PlayCount and tunning_Speed behind it are
  // kept.
  const struct Case {
    const char* name;
    std::string content;
    json kept;
  } cases[] = {
      {"empty", "", json::object()},
      {"not json", "not json", json::object()},
      {"an array", "[1, 2]", json::object()},
      {"a number", "42", json::object()},
      {"not UTF-8", "\xff\xfe", json::object()},
      {"cut in a value", "{\"OPTION_SFX\": ", json::object()},
      {"cut in the next key",
       whole.substr(0, whole.find("\"PlayCount")) + "\"Pla",
       {{"OPTION_MUSIC", 1}, {"OPTION_SFX", 0}, {"OPTION_VIBRATION", 0}}},
      {"a bad byte in a key",
       badByteInAKey,
       {{"OPTION_MUSIC", 1}, {"OPTION_VIBRATION", 0}, {"PlayCount", 12}, {"RatingRequestShown", 1}}},
      {"a bad byte in a number",
       badByteInANumber,
       {{"OPTION_MUSIC", 1}, {"OPTION_SFX", 0}, {"OPTION_VIBRATION", 0}, {"RatingRequestShown", 1}}},
      {"a missing comma",
       R"({"OPTION_SFX": 0 "PlayCount": 7, "tunning_Speed": 2.5})",
       {{"PlayCount", 7}, {"tunning_Speed", 2.5}}},
      {"trailing garbage", "{\"a\": 1} {}", {{"a", 1}}},
      {"a text value among them", R"({"a": "x", "b": 3, ]]})", {{"b", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case wrote, so that the store starts from this content alone. The
    // .bad file is left and has to be replaced by each case.
    fs::remove(file());
    put(c.content);
    warnings_.clear();
    KeyValueStore store(file());
    EXPECT_EQ(json::parse(KeyValueStore::serialize(store.entries())), c.kept);
    // One warning for the file, however many entries were lost.
    EXPECT_EQ(warnings_.size(), 1u);
    // The damaged file is kept as it was; what was still whole is written back at once.
    EXPECT_EQ(eng::storage::readText(dir_ / "prefs.json.bad"), c.content);
    // With nothing saved no new file is written; the next set creates it.
    if (c.kept.empty())
      EXPECT_FALSE(fs::exists(file()));
    else
      EXPECT_EQ(onDisk(), c.kept);
    store.setInt("OPTION_SFX", 1);
    // kept is an object even when it is empty, so the key can be added in every case.
    json after = c.kept;
    after["OPTION_SFX"] = 1;
    EXPECT_EQ(onDisk(), after);
  }
}

TEST_F(Prefs, EntriesThatAreNotIntsOrFloatsAreDroppedWithOneWarning) {
  put(R"({"keep": 1, "keepFloat": 2.5, "low": -2147483648, "text": "5", "flag": true, "none": null,
          "list": [1], "object": {"a": 1}, "tooBig": 2147483648, "tooSmall": -2147483649, "huge": 1e300})");
  const KeyValueStore store(file());
  // Kept are keep, keepFloat and low, which is exactly INT_MIN. The other eight go: five have the
  // wrong type, two are one past either end of the int range, and 1e300 is too large for a float.
  EXPECT_EQ(store.entries().size(), 3u);
  EXPECT_EQ(store.getInt("keep"), 1);
  EXPECT_EQ(store.getFloat("keepFloat"), 2.5f);
  EXPECT_EQ(store.getInt("low"), INT_MIN);
  EXPECT_FALSE(store.hasKey("text"));
  ASSERT_EQ(warnings_.size(), 1u);
  // The single warning gives the number of dropped entries.
  EXPECT_NE(warnings_[0].find("8"), std::string::npos) << warnings_[0];
}

TEST_F(Prefs, DeletesArePersisted) {
  KeyValueStore store(file());
  store.setInt("a", 1);
  store.setInt("b", 2);
  store.deleteKey("a");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(onDisk(), (nlohmann::json{{"b", 2}}));
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("b"));
  // Deleting everything leaves a file with an empty object rather than no file.
  EXPECT_EQ(onDisk(), nlohmann::json::object());
  EXPECT_TRUE(KeyValueStore(file()).entries().empty());
}

TEST_F(Prefs, NonFiniteFloatsAreRefused) {
  KeyValueStore store(file());
  store.setFloat("k", 1.0f);
  // JSON has no form for these values. A refused set logs one warning and leaves the former value,
  // in memory and in the file.
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    warnings_.clear();
    store.setFloat("k", bad);
    EXPECT_EQ(store.getFloat("k"), 1.0f);
    EXPECT_EQ(warnings_.size(), 1u);
  }
  EXPECT_EQ(KeyValueStore(file()).getFloat("k"), 1.0f);
}

TEST_F(Prefs, AnyKeyTextSurvives) {
  const std::string keys[] = {"tunning_RandomAngle", "with \"quotes\" and \\", "line\nbreak", "Früchte 🍉", ""};
  {
    KeyValueStore store(file());
    // Values start at 1, so a lost key, which reads as the default 0, can't pass for a stored one.
    // The empty string is a key like the others.
    for (size_t i = 0; i < std::size(keys); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
  }
  const KeyValueStore reread(file());
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(reread.getInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
}

TEST_F(Prefs, WriteFailuresAreReportedOnceAndKeepTheValuesInMemory) {
  // A plain file where the store needs a directory makes every write fail, whatever the user's
  // rights.
  std::ofstream(dir_ / "file") << "x";
  KeyValueStore store(dir_ / "file" / "prefs.json");  // the parent is a plain file
  store.setInt("a", 1);
  store.setInt("b", 2);
  EXPECT_EQ(store.getInt("b"), 2);
  EXPECT_FALSE(store.save());
  // Three writes have failed by now, two from the sets and one from save(), but only the first is
  // logged; save() still returns false.
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(Prefs, CreatesTheDataDirectoryWhenWriting) {
  // Neither "not" nor "yet" exists, so the first set has to create both levels before it can
  // write.
  KeyValueStore store(dir_ / "not" / "yet" / "prefs.json");
  store.setInt("PlayCount", 1);
  EXPECT_EQ(KeyValueStore(dir_ / "not" / "yet" / "prefs.json").getInt("PlayCount"), 1);
}

}  // namespace
