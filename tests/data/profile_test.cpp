// The profile on the engine's virtual clock: what a first start gives, one write per frame after
// changes, what survives a restart, the repairs on load and the fallback for bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/event_manager.h"
#include "core/security.h"
#include "data/profile.h"
#include "data/save_file.h"
#include "data/shop_manager.h"
#include "data_fixture.h"

namespace Kelu {
// GoogleTest finds this through the argument's namespace, so it has to be in Kelu and not in the
// unnamed namespace below. It makes a failed comparison of stacks readable.
void PrintTo(const FruitStack& row, std::ostream* os) { *os << '{' << row.fruit << ", " << row.coins << '}'; }
}  // namespace Kelu

namespace {

using Kelu::EventHandler;
using Kelu::EventManager;
using Kelu::EventType;
using Kelu::Profile;
using Kelu::UserData;
using Strings = std::vector<std::string>;

// Each test starts with a new player whose file has been written.
class ProfileTest : public DataTest {
 protected:
  // The frame writes the new player's file and clears the modifed mark, so a mark or a write seen
  // later comes from the test itself.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_NE(Profile::Instance(), nullptr);
    Frame();
  }
  // Looked up on each call because Restart() replaces the runtime; do not hold the reference
  // across one.
  Profile& P() { return *Profile::Instance(); }

  // The record on disk, as the game reads it.
  std::optional<UserData> OnDisk() {
    auto text = ReadAll(SaveFile());
    return Kelu::SaveFile::Decode(text, Profile::PASSPHASE);
  }
  // Encrypts raw JSON without going through UserData, so a record can lack members or hold odd
  // types. It takes effect at the next load.
  void WriteRecord(const std::string& json, const char* passphrase = Profile::PASSPHASE) {
    WriteAll(SaveFile(), Kelu::Security::Encrypt(json, passphrase));
  }
};

TEST_F(ProfileTest, FirstStartIsANewPlayerWithTheFreeStartingItems) {
  // Taken before the restart, so that the first-open time can be checked from both sides.
  const Kelu::LocalTime before = Kelu::LocalNow();
  // SetUp has already saved a player; without this the restart would load that one.
  std::filesystem::remove(SaveFile());
  Restart();
  EXPECT_EQ(P().Level(), 1);
  EXPECT_EQ(P().CoinAmount(), 0);
  // The rule is free and open at level 1: "star" is free but opens at level 4, and "saw" costs
  // 100, so neither is given.
  EXPECT_EQ(P().data->characterSkins, (Strings{"basic", "blade"}));  // catalogue order, not file order
  // "lemon" opens at level 3 and "plum" costs 50; "kiwi" has the price -1 and is still given.
  EXPECT_EQ(P().data->fruits, (Strings{"apple", "kiwi"}));           // a video item counts as free
  EXPECT_EQ(P().CharacterSkinName(), "basic");
  ASSERT_NE(P().CharacterSkin(), nullptr);
  EXPECT_EQ(P().CharacterSkin()->id, "basic");
  EXPECT_GE(P().FirstOpenTime(), before);
  EXPECT_LE(P().FirstOpenTime(), Kelu::LocalNow());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));

  // Loading only marks the new record; the file appears with the next frame.
  Frame();
  auto disk = OnDisk();
  ASSERT_TRUE(disk);
  EXPECT_EQ(*disk, *P().data);
  EXPECT_FALSE(std::filesystem::exists(BadFile()));
  EXPECT_FALSE(P().modifed);
}

TEST_F(ProfileTest, ABurstOfChangesWritesOnceInTheNextFrameAndAnnouncesEachChange) {
  std::filesystem::remove(SaveFile());
  // Other events may be waiting already, so only the difference is checked.
  const std::size_t queued = PendingEvents();

  // Three changes queue three events but end in one file, which holds the last value, 7.
  P().SetCoinAmount(5);
  P().SetCoinAmount(6);
  P().SetCoinAmount(7);
  EXPECT_EQ(PendingEvents(), queued + 3);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // nothing is written inside the frame

  Frame();
  ASSERT_TRUE(OnDisk());
  EXPECT_EQ(OnDisk()->nCoins, 7);

  // Unchanged frames write nothing.
  std::filesystem::remove(SaveFile());
  // With the file gone, a write in one of these frames would bring it back.
  Frame(3);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(ProfileTest, EveryChangeMarksTheRecordAndReadOnlyQueriesDoNot) {
  struct Case {
    const char* name;
    std::function<void(Profile&)> change;
    // Whether modifed is set right after the change, before a frame has had the chance to save and
    // clear it.
    bool marks;
  };
  const Case cases[] = {
      {"coins", [](Profile& p) { p.SetCoinAmount(1); }, true},
      {"skin name", [](Profile& p) { p.SetCharacterSkinName("saw"); }, true},
      {"level", [](Profile& p) { p.SetLevel(4); }, true},
      {"score", [](Profile& p) { p.SetScore(3); }, true},
      {"new skin", [](Profile& p) { p.AddCharacterSkin("saw"); }, true},
      {"new fruit", [](Profile& p) { p.AddFruit("lemon"); }, true},
      {"shown in shop", [](Profile& p) { p.MarkShownInShop("saw"); }, true},
      {"shown in complete", [](Profile& p) { p.MarkShownInComplete("saw"); }, true},
      {"request", [](Profile& p) { p.RequestSave(); }, true},
      {"owned skin again", [](Profile& p) { p.AddCharacterSkin("blade"); }, false},
      {"part of an owned skin id", [](Profile& p) { p.AddCharacterSkin("lad"); }, false},
      {"owned fruit again", [](Profile& p) { p.AddFruit("apple"); }, false},
      {"vip", [](Profile& p) { p.SetVIP(true); }, false},
      {"fruit name", [](Profile& p) { p.SetFruitName("lemon"); }, false},
      {"queries", [](Profile& p) { (void)p.RandomFruit(), (void)p.StackCoin(), (void)p.ShownInShop("x"); }, false},
  };
  for (const Case& c : cases) {
    // Copied, because the change works on this very list. Adding "lad" must leave it alone:
    // ownership is a substring test, and "blade" contains "lad".
    const Strings skins = P().data->characterSkins;
    c.change(P());
    EXPECT_EQ(P().modifed, c.marks) << c.name;
    if (!c.marks) {
      EXPECT_EQ(P().data->characterSkins, skins) << c.name;
    }
    // Saves and clears the mark, so that the next case starts unmarked. The record itself carries
    // over from case to case.
    Frame();
    EXPECT_FALSE(P().modifed) << c.name;
  }
}

TEST_F(ProfileTest, EventsAnnouncedBySetters) {
  struct Counter {
    // An event without data adds 1 and one with data adds 100, so the exact totals below also
    // prove that no payload was sent.
    std::map<EventType, int> seen;
    void Coin(void* data) { seen[EventType::CoinAmountChanged] += data == nullptr ? 1 : 100; }
    void Skin(void* data) { seen[EventType::CharacterSkinChanged] += data == nullptr ? 1 : 100; }
    void Vip(void* data) { seen[EventType::VipChanged] += data == nullptr ? 1 : 100; }
    void Reloaded(void* data) { seen[EventType::ProfileReloaded] += data == nullptr ? 1 : 100; }
  } counter;
  EventManager* bus = EventManager::Instance();
  bus->Subscribe(EventType::CoinAmountChanged, EventHandler::Bind(&counter, &Counter::Coin));
  bus->Subscribe(EventType::CharacterSkinChanged, EventHandler::Bind(&counter, &Counter::Skin));
  bus->Subscribe(EventType::VipChanged, EventHandler::Bind(&counter, &Counter::Vip));
  bus->Subscribe(EventType::ProfileReloaded, EventHandler::Bind(&counter, &Counter::Reloaded));

  P().SetCharacterSkinName(P().CharacterSkinName());  // unchanged still announces
  P().SetVIP(false);                                  // already false: nothing
  P().SetVIP(true);
  P().SetVIP(true);
  P().SetCoinAmount(P().CoinAmount());
  P().LoadCloud();
  // Setters only queue their events. Ten frames leave time for delivery and would also show a
  // duplicate.
  Frame(10);
  EXPECT_EQ(counter.seen, (std::map<EventType, int>{{EventType::CharacterSkinChanged, 1},
                                                    {EventType::VipChanged, 1},
                                                    {EventType::CoinAmountChanged, 1},
                                                    {EventType::ProfileReloaded, 1}}));
  EXPECT_TRUE(P().VIP());
}

TEST_F(ProfileTest, ScoreRaisesBestScoreOnlyUpwards) {
  struct Step {
    int score, best;
  };
  // The score follows each step, even down to -3, while the best moves only from 10 to 11.
  const Step steps[] = {{10, 10}, {4, 10}, {10, 10}, {11, 11}, {-3, 11}, {0, 11}};
  for (const Step& s : steps) {
    P().SetScore(s.score);
    EXPECT_EQ(P().Score(), s.score);
    EXPECT_EQ(P().BestScore(), s.best) << "after score " << s.score;
  }
}

TEST_F(ProfileTest, MembershipIsASubstringTest) {
  // Set directly instead of through the setters, so that the list holds exactly one id.
  P().data->characterSkins = {"sawblade"};
  P().data->fruits = {};
  struct Case {
    const char* id;
    bool owned;
  };
  // "saw" and "blade" are both parts of "sawblade", and the empty id is part of any string.
  // "sawblades" is longer than the stored id, and "Saw" differs in case.
  for (const Case& c : {Case{"sawblade", true}, Case{"saw", true}, Case{"blade", true}, Case{"", true},
                        Case{"sawblades", false}, Case{"Saw", false}})
    EXPECT_EQ(P().CharacterSkinOwned(c.id), c.owned) << c.id;
  EXPECT_FALSE(P().FruitOwned(""));  // an empty list owns nothing, not even the empty id

  // Unlike adding a skin, marking does not look for an existing entry, so the id is listed twice.
  P().MarkShownInShop("saw");
  P().MarkShownInShop("saw");
  EXPECT_EQ(P().data->shownInShopItems, (Strings{"saw", "saw"}));
  EXPECT_TRUE(P().ShownInShop("sa"));
  // The shop and the complete screen keep separate lists.
  EXPECT_FALSE(P().ShownInComplete("saw"));
  P().MarkShownInComplete("star");
  EXPECT_TRUE(P().ShownInComplete("star"));
}

TEST_F(ProfileTest, SelectedSkinFollowsTheCatalogue) {
  // The new player does not own "saw": selecting a skin does not check ownership.
  P().SetCharacterSkinName("saw");
  EXPECT_EQ(P().CharacterSkin()->id, "saw");
  P().SetCharacterSkinName("no-such-skin");  // unknown ids resolve to the first catalogue skin
  EXPECT_EQ(P().CharacterSkinName(), "no-such-skin");
  EXPECT_EQ(P().CharacterSkin()->id, "basic");
}

TEST_F(ProfileTest, RandomFruitDrawsEveryOwnedFruit) {
  P().data->fruits = {"apple", "kiwi", "lemon"};
  std::map<std::string, int> drawn;
  // Even odds give about 100 draws for each of three fruits, with a standard deviation near 8. The
  // limit of 60 is thus some five deviations away, and a chance failure is very unlikely.
  for (int i = 0; i < 300; ++i) ++drawn[P().RandomFruit()];
  // Exactly three names also means that nothing outside the list was drawn.
  ASSERT_EQ(drawn.size(), 3u);
  for (auto& [id, n] : drawn) EXPECT_GT(n, 60) << id;
  P().data->fruits.clear();
  EXPECT_EQ(P().RandomFruit(), "");
}

TEST_F(ProfileTest, TheWholeRecordSurvivesARestart) {
  P().SetCoinAmount(321);
  P().SetLevel(8);
  // The lower score afterwards checks that the best, 77, is stored apart from the last score, 12.
  P().SetScore(77);
  P().SetScore(12);
  P().AddCharacterSkin("saw");
  P().SetCharacterSkinName("saw");
  P().AddFruit("lemon");
  P().MarkShownInShop("star");
  P().MarkShownInComplete("saw");
  // Rows and fruitCount are changed straight in the record. The setters above have already marked
  // it, so the frame below saves these too.
  P().Stacks()->push_back({"apple", 15});
  P().Stacks()->push_back({"lemon", 30});
  P().data->fruitCount = 4;
  // The VIP state and the fruit name are set here only to show that a restart drops them.
  P().SetVIP(true);
  P().SetFruitName("lemon");
  Frame();
  // A copy, because the restart loads a new record.
  const UserData saved = *P().data;

  Restart();
  EXPECT_EQ(*P().data, saved);
  EXPECT_EQ(P().StackCoin(), 45);
  EXPECT_EQ(P().BestScore(), 77);
  EXPECT_EQ(P().CharacterSkin()->id, "saw");
  EXPECT_FALSE(P().VIP());         // the store restores it, not the file
  EXPECT_EQ(P().FruitName(), "");  // a one-level choice
}

// Written at once or by the background writer: a pause or a quit waits for the file.
class ProfileWriteTest : public ProfileTest, public testing::WithParamInterface<bool> {
 protected:
  // Has to happen in the constructor: DataTest::SetUp() reads the flag when it chooses the writer,
  // and runs after it.
  ProfileWriteTest() { backgroundWrites_ = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Writers, ProfileWriteTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Background" : "AtOnce"; });

TEST_P(ProfileWriteTest, APendingChangeIsWrittenWhenTheAppPausesOrQuits) {
  P().SetCoinAmount(10);
  // The file is read straight after this call with no frame in between, so pausing itself must
  // save and, with the background writer, wait for it.
  rt().setPaused(true);
  EXPECT_EQ(OnDisk()->nCoins, 10);
  EXPECT_FALSE(P().modifed);
  rt().setPaused(false);

  P().SetCoinAmount(20);
  // The same holds for quitting: the value must be on disk when the call returns.
  rt().quit();
  EXPECT_EQ(OnDisk()->nCoins, 20);

  // A change in the very last frame before the process ends is not lost either.
  Restart();
  EXPECT_EQ(P().CoinAmount(), 20);
  P().SetLevel(3);
  // No frame runs after SetLevel(), so ending the engine has to write the pending change.
  Restart();
  EXPECT_EQ(P().Level(), 3);
}

TEST_F(ProfileTest, TheFileIsReplacedNeverRewrittenInPlace) {
  const std::string before = ReadAll(SaveFile());
  // A second name for the old file: writing in place would change what it shows.
  std::filesystem::create_hard_link(SaveFile(), root_ / "old.dat");
  P().SetCoinAmount(99);
  Frame();
  // The second name still shows the old bytes, so the save put a new file under the usual name.
  EXPECT_EQ(ReadAll(root_ / "old.dat"), before);
  EXPECT_EQ(OnDisk()->nCoins, 99);
  const std::string text = ReadAll(SaveFile());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);  // one line, no line end
  // Also catches a temporary file that the replacement failed to clean up.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
    EXPECT_TRUE(entry.path().filename() == "save.dat" || entry.path().filename() == "prefs.json")
        << "left behind: " << entry.path();
}

TEST_F(ProfileTest, AFailedWriteIsSilentAndKeepsTheGameRunning) {
  // A directory where the file should be: the replace cannot happen.
  std::filesystem::remove(SaveFile());
  // The entry inside keeps the directory from being removed as an empty one.
  std::filesystem::create_directories(SaveFile() / "x");
  P().SetCoinAmount(5);
  Frame(2);
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile()));
  // The mark is cleared although nothing was written, so the failed save is not tried again in
  // each frame; the value stays in memory.
  EXPECT_FALSE(P().modifed);
  EXPECT_EQ(P().CoinAmount(), 5);
}

TEST_F(ProfileTest, LoadRepairsWhatTheRecordLacks) {
  struct Case {
    // A level below 1 becomes 1, and missing or empty lists get the starting items. An empty
    // selection becomes the first owned skin, here "star", in the order of the record and not of
    // the catalogue. A list that has entries is kept as it is, even "plum", which is not free.
    const char* json;
    int level;
    Strings skins;
    const char* skin;
    Strings fruits;
  };
  const Case cases[] = {
      {R"({"level":0,"nCoins":3})", 1, {"basic", "blade"}, "basic", {"apple", "kiwi"}},
      {R"({"level":-7,"characterSkins":[],"fruits":[]})", 1, {"basic", "blade"}, "basic", {"apple", "kiwi"}},
      {R"({"characterSkin":"","characterSkins":["star","saw"]})", 1, {"star", "saw"}, "star", {"apple", "kiwi"}},
      {R"({"level":12,"characterSkin":"saw","characterSkins":["saw"],"fruits":["plum"]})",
       12,
       {"saw"},
       "saw",
       {"plum"}},
  };
  for (const Case& c : cases) {
    // Safe from being overwritten by the restart, which saves only a marked record, and none is
    // marked here.
    WriteRecord(c.json);
    Restart();
    EXPECT_EQ(P().Level(), c.level) << c.json;
    EXPECT_EQ(P().data->characterSkins, c.skins) << c.json;
    EXPECT_EQ(P().CharacterSkinName(), c.skin) << c.json;
    EXPECT_EQ(P().data->fruits, c.fruits) << c.json;
    // None of the records has stacks, yet the list must exist.
    EXPECT_NE(P().Stacks(), nullptr);
    // Repairs alone are saved only with the next change.
    EXPECT_FALSE(P().modifed) << c.json;
    EXPECT_FALSE(std::filesystem::exists(BadFile()));
  }
}

TEST_F(ProfileTest, AnOddMemberCostsOnlyItselfNotTheRestOfTheSave) {
  struct Case {
    // A whole float such as 5.0 is read as its integer, and the Key/Value spelling of a stack is
    // accepted. 6.5 is refused and gives the default level 1, not the 6 written before it. A stack
    // row without coins is dropped alone, leaving {"kiwi", 2}.
    const char* odd;  // one member, as another writer (or a damaged file) has it
    int coins, level;
    std::vector<Kelu::FruitStack> box;
    bool warned;                   // the member was not used, and the log says which
    const char* opened = nullptr;  // the first-open time, where the case sets it
  };
  const Case cases[] = {
      {R"("level":5.0)", 900, 5, {}, false},
      {R"("stacks":[{"Key":"apple","Value":35}])", 900, 6, {{"apple", 35}}, false},
      {R"("firstOpenTime":"2024-01-01T10:00:00.123")", 900, 6, {}, false, "2024-01-01T10:00:00"},
      {R"("level":6.5)", 900, 1, {}, true},
      {R"("nCoins":"lots")", 0, 6, {}, true},
      {R"("stacks":[{"fruit":"kiwi","coins":2},{"fruit":"kiwi"}])", 900, 6, {{"kiwi", 2}}, true},
  };
  for (const Case& c : cases) {
    // The odd member comes last, so it replaces the one before it.
    WriteRecord(std::string(R"({"nCoins":900,"level":6,"fruits":["plum"],)") + c.odd + "}");
    // Drops the lines of the previous case, which may name the same member.
    warnings_.clear();
    Restart();
    EXPECT_EQ(P().CoinAmount(), c.coins) << c.odd;
    EXPECT_EQ(P().Level(), c.level) << c.odd;
    EXPECT_EQ(P().data->fruits, Strings{"plum"}) << c.odd;
    EXPECT_EQ(*P().Stacks(), c.box) << c.odd;
    EXPECT_FALSE(std::filesystem::exists(BadFile())) << c.odd;
    // The text before the colon, quotes included: for "level":6.5 the log has to contain "level"
    // in quotes.
    const std::string member(c.odd, std::string_view(c.odd).find(':'));
    int named = 0;
    for (const std::string& line : warnings_) named += line.find(member) != std::string::npos;
    // One line for a member that was refused, none for one that was converted.
    EXPECT_EQ(named, c.warned ? 1 : 0) << c.odd;
    if (c.opened) {
      EXPECT_EQ(Kelu::FormatLocalTime(P().FirstOpenTime()), c.opened);
    }
  }
}

TEST_F(ProfileTest, AnUnreadableSaveFileIsKeptAsideAndANewPlayerStarts) {
  struct Case {
    const char* name;
    // A function, so that the content is made when its case runs.
    std::function<std::string()> content;
  };
  const Case cases[] = {
      {"empty file", [] { return std::string(); }},
      {"not Base64", [] { return std::string("this is not a save file"); }},
      {"cut short", [] { return Kelu::SaveFile::Encode(UserData::New(), Profile::PASSPHASE).substr(0, 100); }},
      {"other passphrase", [] { return Kelu::SaveFile::Encode(UserData::New(), "Other123"); }},
      {"not JSON", [] { return Kelu::Security::Encrypt("level=3", Profile::PASSPHASE); }},
      {"JSON array", [] { return Kelu::Security::Encrypt("[3]", Profile::PASSPHASE); }},
  };
  for (const Case& c : cases) {
    // Otherwise the file kept by the previous case would still be there and be moved along.
    std::filesystem::remove(BadFile());
    const std::string content = c.content();
    WriteAll(SaveFile(), content);
    Restart();
    EXPECT_EQ(P().Level(), 1) << c.name;
    EXPECT_EQ(P().CoinAmount(), 0) << c.name;
    EXPECT_EQ(P().data->characterSkins, (Strings{"basic", "blade"})) << c.name;
    // The new player is marked for saving, unlike a record that was only repaired, so the next
    // frame puts a good file back.
    EXPECT_TRUE(P().modifed) << c.name;
    EXPECT_EQ(ReadAll(BadFile()), content) << c.name;
    // The bad file was moved, not copied: until that frame there is no save file.
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << c.name;
    Frame();
    ASSERT_TRUE(OnDisk()) << c.name;
    EXPECT_EQ(OnDisk()->level, 1) << c.name;
  }
}

TEST_F(ProfileTest, TheLastFiveUnreadableSaveFilesAreKept) {
  // Seven damaged files against five places: 1 and 2 must go, 3 to 7 stay.
  for (int damage = 1; damage <= 7; ++damage) {
    WriteAll(SaveFile(), "damage " + std::to_string(damage));
    Restart();
    EXPECT_EQ(P().Level(), 1);  // loads, as a new player
    // Saves the new player and clears the mark. Without it the next Restart() would write the
    // pending record over the damaged text before it could be loaded.
    Frame();
  }
  Strings kept;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
    if (entry.path().filename().string().rfind("save.dat.bad", 0) == 0) kept.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted before the comparison.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (Strings{"save.dat.bad", "save.dat.bad.1", "save.dat.bad.2", "save.dat.bad.3", "save.dat.bad.4"}));
  // The newest first; the two oldest were dropped.
  for (int n = 0; n < 5; ++n) {
    // The plain name (n = 0) holds damage 7 and the one ending in ".4" holds damage 3.
    const std::string name = "save.dat.bad" + (n ? "." + std::to_string(n) : std::string());
    EXPECT_EQ(ReadAll(dataDir_ / name), "damage " + std::to_string(7 - n)) << name;
  }
}

TEST_F(ProfileTest, AFailedReloadKeepsTheRecordInMemoryAndSavesIt) {
  P().SetCoinAmount(44);
  Frame();
  ASSERT_EQ(OnDisk()->nCoins, 44);
  WriteAll(SaveFile(), "garbage");
  // Reloads within the same run, so there is a record to fall back on. After a restart the same
  // file would give a new player.
  P().LoadLocal();
  EXPECT_EQ(P().CoinAmount(), 44);
  EXPECT_EQ(ReadAll(BadFile()), "garbage");
  // The bad file has been moved away, so this frame must save the 44 again; the failed reload has
  // to leave the record marked.
  Frame();
  EXPECT_EQ(OnDisk()->nCoins, 44);
}

TEST_F(ProfileTest, WithoutARecordReadsGiveDefaultsAndSettersDoNothing) {
  P().data.reset();
  // Cleared by hand, so that the check below sees only what the setters do.
  P().modifed = false;
  P().SetCoinAmount(5);
  P().SetLevel(5);
  P().SetScore(5);
  P().AddCharacterSkin("saw");
  P().AddFruit("lemon");
  P().SetCharacterSkinName("saw");
  EXPECT_EQ(P().CoinAmount(), 0);
  // The default level is 1, the lowest that loading accepts, while the amounts default to 0.
  EXPECT_EQ(P().Level(), 1);
  EXPECT_EQ(P().BestScore(), 0);
  EXPECT_EQ(P().CharacterSkinName(), "");
  EXPECT_EQ(P().Stacks(), nullptr);
  EXPECT_EQ(P().StackCoin(), 0);
  // With a record that lists a skin, the empty id counts as owned; without a record nothing does.
  EXPECT_FALSE(P().CharacterSkinOwned(""));
  EXPECT_EQ(P().RandomFruit(), "");
  EXPECT_FALSE(P().modifed);
  // With no selected name to look up, the choice falls on the first catalogue skin.
  P().UpdateCharacterSkin();
  EXPECT_EQ(P().CharacterSkin()->id, "basic");
}

TEST_F(ProfileTest, AnEmptyCatalogueGivesNoStartingItemsAndNoSkin) {
  // Written before the restart, because the running game has already read its catalogue.
  WriteCatalogue(R"({"characterSkins":[],"fruits":[]})");
  std::filesystem::remove(SaveFile());
  Restart();
  // Shows that a new record was made and waits to be saved, so the empty lists below belong to a
  // new player and not to a missing record.
  ASSERT_TRUE(P().modifed);
  EXPECT_TRUE(P().data->characterSkins.empty());
  EXPECT_TRUE(P().data->fruits.empty());
  // There is no first skin to fall back on, so callers have to expect null here.
  EXPECT_EQ(P().CharacterSkin(), nullptr);
  EXPECT_EQ(P().RandomFruit(), "");
}

}  // namespace
