/*
 * Checks which directory is chosen for the game's data and which leftover temporary files are
 * cleared out of it. Most tests of the choice pass in a made-up environment, so the variables of
 * the machine running them don't matter; one sets a real variable to cover the default lookup. The
 * clean-up test works on real files whose names carry process ids, since the id decides whether a
 * file is stale.
 */
#include "platform/storage/data_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/files.h"
#include "temp_dir.h"

namespace {

using eng::storage::DataDirectory;
namespace fs = std::filesystem;

// The returned function owns the map, so it outlives the argument. A missing name gives nullopt
// but an empty value is returned as it is, which lets a case tell unset from empty.
DataDirectory::Environment fakeEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DataDirectory, ResolvesInOrderOfPrecedence) {
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  const std::map<std::string, std::string> all = {
      {"ZANDOR_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};
  // An override or ZANDOR_DATA_DIR is used as it stands, while com.kelu.zandor is appended to the
  // other two bases: /xdg becomes /xdg/com.kelu.zandor, and a HOME of /h becomes
  // /h/.local/share/com.kelu.zandor.
  const Case cases[] = {
      {"override wins", fs::path("/from/flag"), all, "/from/flag"},
      {"then ZANDOR_DATA_DIR", std::nullopt, all, "/env/dir"},
      {"then XDG_DATA_HOME",
       std::nullopt,
       {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}},
       "/xdg/com.kelu.zandor"},
      {"then HOME", std::nullopt, {{"HOME", "/home/player"}}, "/home/player/.local/share/com.kelu.zandor"},
      {"relative XDG_DATA_HOME is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
       "/h/.local/share/com.kelu.zandor"},
      {"empty values count as unset",
       fs::path(),
       {{"ZANDOR_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/com.kelu.zandor"},
      {"a relative override is kept as given", fs::path("saves"), all, "saves"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataDirectory::resolve(c.override, fakeEnvironment(c.env)), c.expected) << c.name;
}

TEST(DataDirectory, FallsBackToWorkingDirectoryWithAWarning) {
  int warnings = 0;
  eng::log::setSink([&](eng::log::Level level, std::string_view) { warnings += level == eng::log::Level::Warning; });
  EXPECT_EQ(DataDirectory::resolve(std::nullopt, fakeEnvironment({})), fs::path("com.kelu.zandor"));
  // The sink refers to the local counter, so it must be gone before the test returns.
  eng::log::setSink(nullptr);
  EXPECT_EQ(warnings, 1);
}

TEST(DataDirectory, ReadsTheProcessEnvironment) {
  ::setenv("ZANDOR_DATA_DIR", "/somewhere/else", 1);
  // Resolved while the variable is set and compared after it is unset, so that later tests don't
  // see it.
  const fs::path resolved = DataDirectory::resolve();
  ::unsetenv("ZANDOR_DATA_DIR");
  EXPECT_EQ(resolved, fs::path("/somewhere/else"));
}

TEST(DataDirectory, TakesTheFlagFromTheCommandLine) {
  struct Case {
    std::vector<const char*> args;
    std::optional<fs::path> expected;
  };
  // Both spellings of the flag count, and the last one wins: /a followed by /b gives /b.
  const Case cases[] = {
      {{"zandor", "--data-dir", "/d"}, fs::path("/d")},
      {{"zandor", "--data-dir=/d"}, fs::path("/d")},
      {{"zandor", "--data-dir", "/a", "--seed", "4", "--data-dir=/b"}, fs::path("/b")},
      {{"zandor", "--data-dir"}, std::nullopt},           // no value
      {{"zandor", "--data-directory=/x"}, std::nullopt},  // another flag
      {{"zandor", "/d"}, std::nullopt},
      {{"zandor"}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataDirectory::fromArguments(static_cast<int>(c.args.size()), c.args.data()), c.expected)
        << c.args.back();
}

TEST_F(TempDirTest, TheTemporaryFilesOfWritesThatWereCutOffAreRemoved) {
  // A process that has ended, as a killed game has.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  // _exit leaves the child without running exit handlers or flushing buffers it shares by copy
  // with the test.
  if (ended == 0) ::_exit(0);
  // Until it is waited for, an ended child still holds its process id and would look alive.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string gone = std::to_string(ended), self = std::to_string(::getpid()),
                    other = std::to_string(::getppid());

  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  // The pattern is a leading dot, the file name, ".tmp", a process id, "-" and a number. Files
  // with this process's own id count as stale too.
  const std::vector<std::string> stale = {".save.dat.tmp" + gone + "-0", ".prefs.json.tmp" + gone + "-17",
                                          ".save.dat.tmp" + self + "-3"};
  // The last two only resemble the pattern: one has no leading dot, the other has a letter after
  // the process id.
  const std::vector<std::string> kept = {".save.dat.tmp" + other + "-1",  // another running game may be writing
                                         "save.dat", ".hidden", "notes.tmp" + gone + "-2", ".x.tmp" + gone + "a-1"};
  for (const auto& name : stale) std::ofstream(data / name) << "half a write";
  for (const auto& name : kept) std::ofstream(data / name) << "keep";

  EXPECT_EQ(eng::storage::removeStaleTemporaries(data), static_cast<int>(stale.size()));
  // The listing comes back sorted, so the expected names are sorted as well.
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(data), expected);
}

}  // namespace
