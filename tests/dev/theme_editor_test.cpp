// The theme editor's list of rows and the current theme: adding, removing (the rows are renamed a
// frame later), and the current theme's name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dev/current_theme.h"
#include "dev/fruit_theme.h"
#include "dev/theme_item.h"
#include "gameplay/level_assets.h"
#include "platform/scene/object.h"
#include "support/test_world.h"

namespace {

using Kelu::Theme;

// Puts v into a different mix of channels for the gradient and the two colours, so themes built
// with different v differ in every part: Shade(0.1f) runs from red 0.1 to green 0.1. The tests
// tell themes apart by pointer, so two calls with the same v still count as two themes.
std::shared_ptr<Theme> Shade(float v) {
  return std::make_shared<Theme>(
      Theme{eng::Gradient({v, 0.f, 0.f, 1.f}, {0.f, v, 0.f, 1.f}), {0.f, 0.f, v, 1.f}, {v, v, 0.f, 1.f}});
}

// Runs a step from inside a frame, where the authoring panel's clicks land.
struct InFrame : eng::Component {
  std::function<void()> step;
  void update() override {
    // The step is taken out before it runs, so it runs once and not again in the next frame. A
    // step that sets a new step while running keeps it for the following update.
    if (auto run = std::exchange(step, nullptr)) run();
  }
};

class ThemeList : public ::testing::Test {
 protected:
  ThemeList() { world.boot(); }

  // The themes go in before Init, which makes the rows from them. The fixture keeps a pointer to
  // the same asset, so a test sees the list's edits in asset->themes.
  Kelu::FruitTheme* Build(int themes) {
    asset = std::make_shared<Kelu::FruitAsset>();
    asset->name = "kiwi";
    for (int i = 0; i < themes; ++i) asset->themes.push_back(Shade(0.1f * static_cast<float>(i + 1)));
    auto* list = eng::Object::create("Themes")->addComponent<Kelu::FruitTheme>();
    list->Init(asset);
    return list;
  }
  static std::vector<std::string> Names(const Kelu::FruitTheme& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.gameObject().childCount(); ++i) names.push_back(list.gameObject().child(i)->name());
    return names;
  }
  // Here i is the place among the children, not the row's name; the two differ between a removal
  // and the renaming.
  static Kelu::ThemeItem* Row(const Kelu::FruitTheme& list, int i) {
    return list.gameObject().child(i)->getComponent<Kelu::ThemeItem>();
  }
  void Frame() { world.frame(1.f / 60.f); }

  TestWorld world{"zandor-theme-list"};
  std::shared_ptr<Kelu::FruitAsset> asset;
};

TEST_F(ThemeList, RowsShowTheAssetsThemesInOrder) {
  Kelu::FruitTheme* list = Build(3);
  EXPECT_EQ(list->Asset(), asset);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"0", "1", "2"}));
  for (int i = 0; i < 3; ++i) {
    Kelu::ThemeItem* row = Row(*list, i);
    const auto& theme = asset->themes[static_cast<std::size_t>(i)];
    EXPECT_EQ(row->Theme(), theme);
    // The row edits the theme's own gradient; its colours are copies.
    EXPECT_EQ(row->backgroundColor, &theme->backgroundColor);
    EXPECT_EQ(row->obstacleColor, theme->obstacleColor);
    EXPECT_EQ(row->slicerColor, theme->slicerColor);
  }
}

TEST_F(ThemeList, RemovingTheMiddleRowRenamesTheRestAFrameLater) {
  Kelu::FruitTheme* list = Build(3);
  // Copies of the pointers, taken while the indices still hold: after the removal the third theme
  // sits at index 1.
  const auto first = asset->themes[0], third = asset->themes[2];
  int renamed = 0;
  list->onRowsRenamed = [&] { ++renamed; };
  // The lambda looks the row up when the step runs, inside the frame. It captures locals by
  // reference, so the frame has to run within this test.
  eng::Object::create("Author")->addComponent<InFrame>()->step = [&] { list->Remove(Row(*list, 1)); };
  Frame();  // the row's node goes at the end of this frame
  EXPECT_EQ(asset->themes, (std::vector<std::shared_ptr<Theme>>{first, third}));
  // In between, the asset already has two themes while the last row is still called "2", so a
  // row's name can't serve as an index yet.
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(renamed, 0);
  Frame();
  EXPECT_EQ(renamed, 1);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Row(*list, 1)->Theme(), third);
}

TEST_F(ThemeList, AddingAppendsADefaultThemeAndItsRow) {
  Kelu::FruitTheme* list = Build(4);
  // The theme and its row are there as soon as the call returns, with no frame in between. Four
  // rows are named 0 to 3, so the new one is "4".
  Kelu::ThemeItem* added = list->AddTheme();
  ASSERT_EQ(asset->themes.size(), 5u);
  EXPECT_EQ(Names(*list).back(), "4");
  EXPECT_EQ(added, Row(*list, 4));
  EXPECT_EQ(added->Theme(), asset->themes[4]);
  const Theme& theme = *asset->themes[4];
  const eng::Color black{0.f, 0.f, 0.f, 1.f};
  EXPECT_EQ(theme.obstacleColor, black);
  EXPECT_EQ(theme.slicerColor, black);
  EXPECT_EQ(theme.backgroundColor.evaluate(0.f), eng::colors::white);
  EXPECT_EQ(theme.backgroundColor.evaluate(1.f), eng::colors::white);
}

TEST_F(ThemeList, TheCurrentThemeIsNamedAfterTheFruitAndTheThemesPlace) {
  Build(3);
  eng::Object* node = eng::Object::create("Current");
  auto* current = node->addComponent<Kelu::CurrentTheme>();
  EXPECT_EQ(Kelu::CurrentTheme::Instance(), current);
  struct Case {
    std::shared_ptr<Theme> theme;
    const char* name;
  };
  // The name is the fruit's name, an underscore and the theme's index in the asset. The last theme
  // is a new object outside the list, so its index comes out as -1.
  const Case cases[] = {{asset->themes[2], "kiwi_2"}, {asset->themes[0], "kiwi_0"}, {Shade(0.9f), "kiwi_-1"}};
  for (const Case& c : cases) {
    current->Set(asset, c.theme);
    EXPECT_EQ(node->name(), c.name);
    EXPECT_EQ(current->asset(), asset);
    EXPECT_EQ(current->theme, c.theme);
  }
  // The node goes at the end of a frame, so the instance is checked after one has run.
  eng::destroy(node);
  Frame();
  EXPECT_EQ(Kelu::CurrentTheme::Instance(), nullptr);
}

}  // namespace
