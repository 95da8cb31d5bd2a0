#pragma once
// The theme editor's authoring panel: pick a fruit kind, see its themes as rows of swatches
// (background bottom and top, obstacle, slicer), add and remove themes, edit the chosen colour of
// the selected theme with red, green and blue sliders, preview it on the live level, and save the
// fruit's themes back into its record under the assets folder the game loaded from.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "dev/theme_file.h"
#include "gameplay/level_assets.h"
#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {
class Object;
class Slider;
class Text;
class Toggle;
class UiImage;
}  // namespace eng

namespace Kelu {

class CurrentTheme;
class FruitTheme;
class ThemeEditor;
class ThemeItem;

// The swatches of one row.
class ThemeRowView : public eng::Component {
 public:
  eng::Text* label = nullptr;
  eng::UiImage* bottom = nullptr;
  eng::UiImage* top = nullptr;
  eng::UiImage* obstacle = nullptr;
  eng::UiImage* slicer = nullptr;
  eng::UiImage* highlight = nullptr;

  void Show(const ThemeItem& item, bool selected);
};

class ThemePanel : public eng::Component {
 public:
  // The colour of the selected theme that the sliders edit.
  enum class Target { Bottom = 0, Top = 1, Obstacle = 2, Slicer = 3 };
  static constexpr int VISIBLE_ROWS = 6;

  ThemeEditor* editor = nullptr;
  CurrentTheme* current = nullptr;
  eng::Object* panel = nullptr;       // shown while the toggle is on
  eng::Object* listHolder = nullptr;  // parent of the list node
  eng::Text* fruitName = nullptr;
  eng::Text* status = nullptr;
  std::array<eng::Slider*, 3> channels{};
  std::array<eng::Text*, 3> channelValues{};
  std::array<eng::UiImage*, 4> targetMarks{};
  // The assets folder the game loads from; its Fruits/<id>.json are written.
  std::filesystem::path assetRoot;
  ThemeFileWriter writer;  // empty: an atomic write

  void Show(bool on);
  void ShowFruit(int index);
  void NextFruit(int step);
  void Select(ThemeItem* item);
  void AddTheme();
  void RemoveSelected();
  void SetTarget(Target target);
  void SetChannel(int channel, float value);
  ThemeSaveResult Save();

  FruitTheme* List() const { return list.get(); }
  ThemeItem* Selected() const { return selected.get(); }
  const std::shared_ptr<FruitAsset>& Fruit() const;
  Target CurrentTarget() const { return target; }

 private:
  void FillFruits();
  void DressRow(ThemeItem& item);
  void RowsChanged();
  void Refresh();
  eng::Color TargetColor() const;
  void Say(const std::string& line);

  eng::Ref<FruitTheme> list;
  eng::Ref<ThemeItem> selected;
  int fruitIndex = 0;
  int removedAt = -1;  // the row to select once the rows are renamed after a removal
  Target target = Target::Bottom;
};

}  // namespace Kelu
