// The zandor-save tool, run as a program: what it prints, writes and exits with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_settings.h"
#include "core/security.h"
#include "data/save_file.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program; it hands the tool the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Kelu::UserData;

// The status stays -1 if the tool could not be started, which matches none of the exit codes
// expected below.
struct Result {
  int status = -1;
  std::string out, err;
};

// Gives each test its own temporary folder and a way to run the tool in a child process, with its
// three standard streams kept as files in that folder.
class SaveToolTest : public testing::Test {
 protected:
  // Binary mode keeps the bytes as they are, so line ends can be compared exactly. A file that
  // cannot be opened reads as empty text.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Replaces any earlier content. The temporary stream closes at the end of the statement, so the
  // text is on file before the tool starts.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Runs the tool with `args`, `input` on its standard input.
  Result Run(std::vector<std::string> args, const std::string& input = "") {
    // Files instead of pipes let the tool write any amount without blocking while the test waits
    // for it to exit. Each run overwrites the previous run's streams.
    const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
    Write(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program's own path comes first, as argv[0].
    args.insert(args.begin(), ZANDOR_SAVE_TOOL);
    // These pointers refer to the strings in args, which must not change until the spawn is done.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result r;
    // Returns an error number instead of setting errno; zero means the child was started.
    const int spawned = posix_spawn(&pid, ZANDOR_SAVE_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << ZANDOR_SAVE_TOOL;
      return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal gets 128 plus the signal number, as shells report it: signal 6
    // gives 134, which cannot be mistaken for the expected 0, 1 or 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  static UserData Sample() {
    UserData d = UserData::New();
    d.nCoins = 250;
    d.characterSkin = "saw";
    d.characterSkins = {"ring", "saw"};
    d.fruits = {"apple", "kiwi"};
    d.stacks = {{"apple", 12}};
    d.level = 6;
    d.bestScore = 90;
    return d;
  }

  TempFolder folder_{"zandor-save-tool"};
  // Refers into folder_, which must therefore be declared, and so constructed, before it.
  const fs::path& dir_ = folder_.path();
};

// The record goes to standard output with one newline added, and nothing goes to standard error.
TEST_F(SaveToolTest, DecodePrintsTheRecordTheGameWrote) {
  const UserData d = Sample();
  ASSERT_TRUE(Kelu::SaveFile::Write(dir_ / "save.dat", d, Kelu::BuildSettings::PASSPHASE));
  const Result r = Run({"decode", (dir_ / "save.dat").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, d.ToJson() + "\n");
  EXPECT_EQ(r.err, "");
}

// A member of the wrong type does not make decode fail: the stored JSON is printed unchanged, and
// a note on standard error names the member. Here nCoins holds text, while the stacks entry in its
// Key and Value form is accepted without a note.
TEST_F(SaveToolTest, DecodeNamesTheMembersTheGameDoesNotTakeFromAFile) {
  const std::string json = R"({"nCoins":"lots","level":6,"stacks":[{"Key":"apple","Value":35}]})";
  Write(dir_ / "odd.dat", Kelu::Security::Encrypt(json, Kelu::BuildSettings::PASSPHASE));
  const Result r = Run({"decode", (dir_ / "odd.dat").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, json + "\n");
  EXPECT_EQ(r.err.find("zandor-save: note: "), 0u) << r.err;
  EXPECT_NE(r.err.find("member \"nCoins\""), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("stacks"), std::string::npos) << "a key/value box is read in full: " << r.err;
}

// Encode does not store its input as given: members are put in a fixed order, absent ones are
// filled in, such as score with 0, and the unknown extra is dropped.
TEST_F(SaveToolTest, EncodeWritesAFileTheGameReadsInItsOwnForm) {
  const Result r = Run({"encode", (dir_ / "save.dat").string()},
                       R"({"level": 4, "fruitCount": 1, "nCoins": 30, "stacks": [{"coins": 5, "fruit": "kiwi"}],
                           "firstOpenTime": "2023-06-01T08:30:00", "extra": true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = Read(dir_ / "save.dat");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto json = Kelu::SaveFile::Decipher(text, Kelu::BuildSettings::PASSPHASE);
  ASSERT_TRUE(json);
  EXPECT_EQ(*json, R"({"nCoins":30,"characterSkin":"","characterSkins":[],"fruits":[],"shownInShopItems":[],)"
                   R"("shownInCompleteItems":[],"stacks":[{"fruit":"kiwi","coins":5}],"level":4,"score":0,)"
                   R"("bestScore":0,"firstOpenTime":"2023-06-01T08:30:00","fruitCount":1})");
  // What decode prints encodes back to the same record.
  const Result decoded = Run({"decode", (dir_ / "save.dat").string()});
  ASSERT_EQ(decoded.status, 0);
  ASSERT_EQ(Run({"encode", (dir_ / "again.dat").string()}, decoded.out).status, 0);
  // Compares the decoded records, not the enciphered texts.
  EXPECT_EQ(Kelu::SaveFile::Decode(Read(dir_ / "again.dat"), Kelu::BuildSettings::PASSPHASE),
            Kelu::SaveFile::Decode(text, Kelu::BuildSettings::PASSPHASE));
}

// A file made with another passphrase opens only when that passphrase is given again; with the
// build's own, decode exits with 1, prints no record and mentions the passphrase.
TEST_F(SaveToolTest, PassphraseReplacesTheBuildsOne) {
  const std::string file = (dir_ / "other.dat").string();
  const std::string json = Sample().ToJson();  // once: the sample's first-open time is "now"
  ASSERT_EQ(Run({"encode", "--passphrase", "Other123", file}, json).status, 0);
  EXPECT_TRUE(Kelu::SaveFile::Decode(Read(file), "Other123"));

  const Result withBuilds = Run({"decode", file});
  EXPECT_EQ(withBuilds.status, 1);
  EXPECT_EQ(withBuilds.out, "");
  EXPECT_NE(withBuilds.err.find("passphrase"), std::string::npos) << withBuilds.err;

  // The option is taken after the command with a separate value, or before it with an equals sign.
  for (auto args : {std::vector<std::string>{"decode", "--passphrase", "Other123", file},
                    std::vector<std::string>{"--passphrase=Other123", "decode", file}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, json + "\n");
  }
}

TEST_F(SaveToolTest, FilesAndInputsItCannotUseFailWithAClearMessage) {
  const std::string missing = (dir_ / "missing.dat").string();
  const std::string garbage = (dir_ / "garbage.dat").string();
  const std::string notJson = (dir_ / "notjson.dat").string();
  const std::string existing = (dir_ / "existing.dat").string();
  Write(garbage, "not a save file at all");
  // This one deciphers correctly, so decode gets as far as the JSON check, unlike the garbage
  // file.
  Write(notJson, Kelu::Security::Encrypt("level=3", Kelu::BuildSettings::PASSPHASE));
  Write(existing, "old content");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string message;
  };
  // Exit code 1 stands for a file or input that cannot be used, 2 for a wrong command line. Each
  // message is only the part of the error text that must appear.
  const Case cases[] = {
      {{"decode", missing}, "", 1, "cannot read " + missing},
      {{"decode", dir_.string()}, "", 1, "cannot read"},
      {{"decode", garbage}, "", 1, "cannot be deciphered: the save text is not valid Base64"},
      {{"decode", notJson}, "", 1, "holds no save record (not valid JSON)"},
      {{"encode", existing}, "{\"level\": 2", 1, "standard input is not a save record: not valid JSON"},
      {{"encode", existing}, "[]", 1, "not a JSON object"},
      {{"encode", existing}, R"({"nCoins": "many"})", 1, "member \"nCoins\" is not a 32-bit integer"},
      {{"encode", (dir_ / "no" / "such" / "dir.dat").string()}, "{}", 1, "cannot write"},
      {{}, "", 2, "no command given"},
      {{"decode"}, "", 2, "no FILE given"},
      {{"rewrite", existing}, "", 2, "unknown command rewrite"},
      {{"decode", existing, "extra"}, "", 2, "unexpected argument extra"},
      {{"decode", "--verbose", existing}, "", 2, "unknown option --verbose"},
      {{"decode", existing, "--passphrase"}, "", 2, "--passphrase needs a value"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args, c.input);
    std::string line;
    for (auto& a : c.args) line += a + " ";
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.err;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the tool's name.
    EXPECT_EQ(r.err.rfind("zandor-save: ", 0), 0u) << line;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(r.out, "") << line;
  }
  // Three of the cases above name this file as the target of an encode, each with input that is
  // refused.
  EXPECT_EQ(Read(existing), "old content");  // a refused encode leaves the file alone
  EXPECT_EQ(Run({"--help"}).status, 0);
}

}  // namespace
