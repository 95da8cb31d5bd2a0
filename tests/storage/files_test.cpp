/*
 * Checks reading and writing of whole files and of JSON on a real temporary directory. Files are
 * prepared by plain streams where the starting state matters, then go through the functions under
 * test, and the directory is listed afterwards to show that no temporary file stayed behind.
 * Failed reads and writes are expected to show in the return value and to leave what was there
 * before.
 */
#include "platform/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/storage/json_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace eng::storage;

class Files : public TempDirTest {
 protected:
  // Binary mode keeps the bytes as given, and the stream closes on return, so the content is in
  // the file by then.
  void put(const fs::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
  }
  // Masks off the file type and keeps the permission bits, including setuid, setgid and sticky.
  mode_t modeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
  }
};

TEST_F(Files, WritesAndReadsBackExactBytes) {
  std::vector<uint8_t> data;
  // 196625 bytes, deliberately no multiple of 64 KiB, so block-wise copying ends on a partial
  // block. As 7 is odd, i * 7 runs through all 256 byte values.
  for (int i = 0; i < 3 * 65536 + 17; ++i) data.push_back(static_cast<uint8_t>(i * 7));  // includes zero bytes
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}}, {"one byte", {0}}, {"large", data}};
  for (const auto& c : cases) {
    const fs::path file = dir_ / c.name;
    ASSERT_TRUE(writeAtomic(file, c.bytes)) << c.name;
    EXPECT_EQ(readBytes(file), c.bytes) << c.name;
  }
  EXPECT_EQ(listing(dir_), (std::vector<std::string>{"empty", "large", "one byte"}));
}

TEST_F(Files, ReadTextDropsAByteOrderMarkButReadBytesKeepsIt) {
  put(dir_ / "bom.txt", "\xEF\xBB\xBFhello");
  EXPECT_EQ(readText(dir_ / "bom.txt"), "hello");
  // 3 bytes of mark and 5 of text.
  EXPECT_EQ(readBytes(dir_ / "bom.txt")->size(), 8u);
  ASSERT_TRUE(writeAtomic(dir_ / "plain.txt", "line one\nzweite Zeile ü"));
  EXPECT_EQ(readText(dir_ / "plain.txt"), "line one\nzweite Zeile ü");
}

TEST_F(Files, ReadsOfMissingFilesAndDirectoriesGiveNothing) {
  EXPECT_FALSE(readBytes(dir_ / "missing").has_value());
  EXPECT_FALSE(readText(dir_ / "missing").has_value());
  EXPECT_FALSE(readBytes(dir_).has_value());
}

TEST_F(Files, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const fs::path file = dir_ / "save.dat";
  put(file, "old content that is longer than the new one");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(writeAtomic(file, "new"));
  EXPECT_EQ(readText(file), "new");
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
  // that ignored the old mode would show.
  EXPECT_EQ(modeOf(file), 0640u);
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"save.dat"});
}

TEST_F(Files, NewFilesGetTheUsualPermissions) {
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_TRUE(writeAtomic(dir_ / "fresh", "x"));
  EXPECT_EQ(modeOf(dir_ / "fresh"), 0666u & ~mask);
}

TEST_F(Files, FailedWritesLeaveTheOldStateAndNoTemporaryFiles) {
  // The target is a non-empty directory: everything but the final rename succeeds.
  fs::create_directory(dir_ / "occupied");
  put(dir_ / "occupied" / "inside", "keep me");
  EXPECT_FALSE(writeAtomic(dir_ / "occupied", "data"));
  EXPECT_EQ(readText(dir_ / "occupied" / "inside"), "keep me");
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"occupied"});

  EXPECT_FALSE(writeAtomic(dir_ / "no" / "such" / "dir" / "file", "data"));
  EXPECT_FALSE(writeAtomic(fs::path(), "data"));
  EXPECT_FALSE(writeAtomic(dir_ / "", "data"));  // a directory path, no file name
  EXPECT_EQ(listing(dir_), std::vector<std::string>{"occupied"});
}

TEST_F(Files, JsonFilesRoundTripAndBadJsonIsNothing) {
  const nlohmann::json record = {{"level", 3}, {"fruits", {"apple", "kiwi"}}, {"name", "Zändor"}};
  ASSERT_TRUE(writeJsonAtomic(dir_ / "record.json", record));
  EXPECT_EQ(readText(dir_ / "record.json"), record.dump());
  EXPECT_EQ(readJsonFile(dir_ / "record.json"), record);

  // Parsing must use up the whole text, and a string with a byte that is not UTF-8 is refused as
  // well.
  for (const char* bad : {"", "{", "{\"a\":1} trailing", "[1,]", "\"\xff\"", "nul"})
    EXPECT_FALSE(parseJson(bad).has_value()) << bad;
  EXPECT_FALSE(readJsonFile(dir_ / "missing.json").has_value());

  // Text that is not UTF-8 must not stop the write.
  ASSERT_TRUE(writeJsonAtomic(dir_ / "odd.json", nlohmann::json{{"k", "a\xff"}}));
  // The byte 0xff comes back as U+FFFD, the replacement character, which is EF BF BD in UTF-8.
  EXPECT_EQ(readJsonFile(dir_ / "odd.json"), (nlohmann::json{{"k", "a\xEF\xBF\xBD"}}));
}

}  // namespace
