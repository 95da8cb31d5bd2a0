// Saving a fruit's themes back into its record: only the themes change, the file reads back as
// the edited themes, and a bad edit or a failed write leaves the old file whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "dev/theme_file.h"
#include "gameplay/level_assets.h"
#include "platform/scene/resources.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Kelu::Theme;

class ThemeFile : public ::testing::Test {
 protected:
  // A copy of a fruit record of the game's assets.
  fs::path Copy(const std::string& id) {
    // The copy lies under the temporary folder at the path the record has under the asset root, so
    // saving leaves the game's own assets alone. copy_file throws if the target exists, so a test
    // can copy an id once.
    const fs::path to = Kelu::FruitRecordFile(folder.path(), id);
    fs::create_directories(to.parent_path());
    fs::copy_file(Kelu::FruitRecordFile(eng::Resources::defaultAssetRoot(), id), to);
    return to;
  }
  static std::string Text(const fs::path& file) { return eng::storage::readText(file).value_or(""); }
  // Goes through the game's own reader, so a save is judged by what the game would load. Each call
  // builds new Theme objects, and editing one result doesn't change another.
  static Kelu::FruitAsset Read(const fs::path& file) {
    Kelu::FruitAsset asset;
    Kelu::ReadFruitAsset(nlohmann::json::parse(Text(file)), asset);
    return asset;
  }
  // What is left must be equal before and after a save, which shows that the other members were
  // kept.
  static nlohmann::json WithoutThemes(const fs::path& file) {
    nlohmann::json j = nlohmann::json::parse(Text(file));
    j.erase("themes");
    return j;
  }

  TempFolder folder{"zandor-theme-file"};
};

TEST_F(ThemeFile, UnchangedThemesLeaveEveryRecordAsItWas) {
  for (const auto& entry : fs::directory_iterator(eng::Resources::defaultAssetRoot() / "Fruits")) {
    if (entry.path().extension() != ".json") continue;
    const fs::path file = Copy(entry.path().stem().string());
    const std::string before = Text(file);
    // Saves what was just read. The comparison below is on the text, so number format, spacing and
    // member order must survive too, not just the values.
    const Kelu::ThemeSaveResult saved = Kelu::SaveThemes(file, Read(file).themes);
    EXPECT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(Text(file), before) << entry.path();
  }
}

TEST_F(ThemeFile, EditedThemesReadBackAndTheOtherMembersStay) {
  const fs::path file = Copy("apple");
  // Taken before the save, since the file is overwritten.
  const nlohmann::json others = WithoutThemes(file);
  auto themes = Read(file).themes;
  themes[1]->backgroundColor = eng::Gradient({0.25f, 0.5f, 0.75f, 1.f}, {0.125f, 0.f, 1.f, 1.f});
  themes[1]->obstacleColor = {0.333f, 0.2f, 0.1f, 1.f};
  // Needs at least three themes in the record. Together with the edit above and the new theme
  // below, one save covers a changed, a removed and an added theme.
  themes.erase(themes.begin() + 2);
  themes.push_back(std::make_shared<Theme>(Theme{eng::Gradient(), {0.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 0.f, 1.f}}));

  const Kelu::ThemeSaveResult saved = Kelu::SaveThemes(file, themes);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(WithoutThemes(file), others);
  const Kelu::FruitAsset back = Read(file);
  ASSERT_EQ(back.themes.size(), themes.size());
  for (std::size_t i = 0; i < themes.size(); ++i) {
    // Compares the two ends of the gradient. The tolerance of 6e-4 leaves room for values rounded
    // to three decimals, which are off by at most 5e-4.
    for (float at : {0.f, 1.f})
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(back.themes[i]->backgroundColor.evaluate(at)[c], themes[i]->backgroundColor.evaluate(at)[c], 6e-4f);
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(back.themes[i]->obstacleColor[c], themes[i]->obstacleColor[c], 6e-4f) << i;
      EXPECT_NEAR(back.themes[i]->slicerColor[c], themes[i]->slicerColor[c], 6e-4f) << i;
    }
  }
  // The members keep their places: the themes stay the last one.
  EXPECT_EQ(nlohmann::ordered_json::parse(Text(file)).items().begin().key(), "name");
}

TEST_F(ThemeFile, ABadEditOrAFailedWriteLeavesTheOldFileWhole) {
  const fs::path file = Copy("kiwi");
  const std::string before = Text(file);
  const auto themes = Read(file).themes;
  int writes = 0;
  // Counts the attempts and reports failure without touching the disk, so a changed file could not
  // come from this writer.
  const Kelu::ThemeFileWriter failing = [&](const fs::path&, std::string_view) {
    ++writes;
    return false;
  };
  auto unreadable = themes;
  // Copying the vector shares the Theme objects. The first is replaced by its own copy, or the NaN
  // would also reach the cases that use themes.
  unreadable[0] = std::make_shared<Theme>(*themes[0]);
  unreadable[0]->slicerColor.g = std::numeric_limits<float>::quiet_NaN();  // JSON has no NaN

  struct Case {
    const char* what;
    std::vector<std::shared_ptr<Theme>> themes;
    Kelu::ThemeFileWriter writer;
    // 0 means the themes are refused before the writer is called; 1 means a single attempt with no
    // retry.
    int writes;  // attempts the save makes
  };
  const Case cases[] = {
      {"the write fails", themes, failing, 1},
      {"a colour would not read back", unreadable, failing, 0},
      {"no theme at all (the game would make up a white one)", {}, failing, 0},
      {"a theme is missing", {themes[0], nullptr}, failing, 0},
  };
  for (const Case& c : cases) {
    // The writer captured the counter by reference, so all the cases share it and it starts again
    // from 0 for each.
    writes = 0;
    const Kelu::ThemeSaveResult saved = Kelu::SaveThemes(file, c.themes, c.writer);
    EXPECT_FALSE(saved.ok) << c.what;
    EXPECT_FALSE(saved.message.empty()) << c.what;
    EXPECT_EQ(writes, c.writes) << c.what;
    EXPECT_EQ(Text(file), before) << c.what;
  }
  // Nor with the real writer, for a record that is not a JSON object or not there.
  eng::storage::writeAtomic(file, "[1, 2]");
  // Without a third argument the save uses its default writer. The text is valid JSON but an
  // array, so there is no member to put the themes in.
  EXPECT_FALSE(Kelu::SaveThemes(file, themes).ok);
  EXPECT_EQ(Text(file), "[1, 2]");
  EXPECT_FALSE(Kelu::SaveThemes(folder.path() / "Fruits" / "none.json", themes).ok);
  // A failed save must not leave a new file behind either.
  EXPECT_FALSE(fs::exists(folder.path() / "Fruits" / "none.json"));
}

}  // namespace
