/*
 * Pins the mapping between SceneID values and scene names in both directions. The two directions
 * are not mirror images: GameManager is found by its name but has no name of its own, and
 * SceneID::END doubles as the answer for an unknown name.
 */
#include <gtest/gtest.h>

#include "core/extention_helpers.h"
#include "screens/scene_manager.h"

namespace {
using Kelu::SceneID;
using Kelu::SceneManager;

TEST(SceneNames, NameForEveryIdAndInvalidOnesOutsideTheScreens) {
  struct Case {
    SceneID id;
    const char* name;
  };
  const Case cases[] = {
      {SceneID::GameManager, "InvalidScene"},
      {SceneID::Gameplay, "Gameplay"},
      {SceneID::Home, "Home"},
      {SceneID::SlicerShop, "SlicerShop"},
      {SceneID::FruitShop, "FruitShop"},
      {SceneID::Rate, "Rate"},
      {SceneID::Revive, "Revive"},
      {SceneID::Exit, "Exit"},
      {SceneID::Complete, "Complete"},
      {SceneID::GlobalUI, "GlobalUI"},
      {SceneID::Settings, "Settings"},
      {SceneID::END, "InvalidScene"},
      {static_cast<SceneID>(-1), "InvalidScene"},
      {static_cast<SceneID>(12), "InvalidScene"},
  };
  // Both lookups must agree, also for values outside the enum such as -1 and 12; the number is
  // printed because several ids share "InvalidScene".
  for (const Case& c : cases) {
    EXPECT_EQ(SceneManager::GetSceneName(c.id), c.name) << static_cast<int>(c.id);
    EXPECT_EQ(Kelu::ExtentionHelpers::GetName(c.id), c.name) << static_cast<int>(c.id);
  }
}

TEST(SceneNames, IdForNameIsExactAndCaseSensitive) {
  struct Case {
    const char* name;
    SceneID id;
  };
  const Case cases[] = {
      {"Home", SceneID::Home},
      {"home", SceneID::END},
      {"HOME", SceneID::END},
      {"GameManager", SceneID::GameManager},
      {"Settings", SceneID::Settings},
      {"Home ", SceneID::END},
      {"", SceneID::END},
      {"InvalidScene", SceneID::END},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneManager::GetSceneID(c.name), c.id) << '"' << c.name << '"';
  // The numeric values are fixed too: inserting an id before Home or END would shift them.
  EXPECT_EQ(static_cast<int>(SceneManager::GetSceneID("Home")), 2);
  EXPECT_EQ(static_cast<int>(SceneManager::GetSceneID("home")), 11);
}

}  // namespace
