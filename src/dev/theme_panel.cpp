/*
 * Runs the theme editing panel on top of one list node that is rebuilt for each fruit shown.
 * ShowFruit creates the list and hooks its callbacks, DressRow gives a row its swatches and
 * button, and Select makes a row's theme the current one and previews it. Slider changes go
 * through SetChannel straight into the selected Theme object, which the fruit's list shares, so
 * Save has only to write the fruit's themes out. Refresh redraws rows, marks and sliders from that
 * state and is called after each change to it.
 */
#include "dev/theme_panel.h"

#include <algorithm>

#include "content/ui_kit.h"
#include "data/shop_manager.h"
#include "dev/current_theme.h"
#include "dev/dev_look.h"
#include "dev/fruit_theme.h"
#include "dev/number_text.h"
#include "dev/stack_layout.h"
#include "dev/theme_editor.h"
#include "dev/theme_item.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace Kelu {
namespace {

constexpr glm::vec2 kRowSize{560.f, 80.f};
// Rows are 80 high, so this spacing leaves a gap of 8 between them.
constexpr float kRowSpacing = 88.f;

}  // namespace

// The gradient is sampled at its two ends, 0 for the bottom and 1 for the top; a row without a
// theme shows white there.
void ThemeRowView::Show(const ThemeItem& item, bool selected) {
  if (label) label->setText(item.gameObject().name());
  if (bottom) bottom->setColor(item.backgroundColor ? item.backgroundColor->evaluate(0.f) : eng::colors::white);
  if (top) top->setColor(item.backgroundColor ? item.backgroundColor->evaluate(1.f) : eng::colors::white);
  if (obstacle) obstacle->setColor(item.obstacleColor);
  if (slicer) slicer->setColor(item.slicerColor);
  if (highlight) highlight->setEnabled(selected);
}

// Returns a reference, so the "no fruit" answer needs an object that outlives the call: the static
// empty pointer. Callers test it for null.
const std::shared_ptr<FruitAsset>& ThemePanel::Fruit() const {
  static const std::shared_ptr<FruitAsset> none;
  if (!editor || fruitIndex < 0 || fruitIndex >= static_cast<int>(editor->fruits.size())) return none;
  return editor->fruits[static_cast<std::size_t>(fruitIndex)];
}

// Runs once per editor. Fruits whose asset can't be found are left out, so an index into
// editor->fruits need not match the shop's own order.
void ThemePanel::FillFruits() {
  if (!editor || editor->initialized) return;
  editor->initialized = true;
  AssetManager* assets = AssetManager::Instance();
  ShopManager* shop = ShopManager::Instance();
  if (!assets || !shop) return;
  for (const FruitItem& item : shop->Fruits())
    if (auto asset = assets->GetFruit(item.id)) editor->fruits.push_back(std::move(asset));
}

void ThemePanel::Show(bool on) {
  if (panel) panel->setActive(on);
  // The list is built on the first showing only; hiding and showing again keeps the fruit and the
  // selection. With no fruits the list stays null, so the next showing tries again.
  if (!on || list) return;
  FillFruits();
  // Start on the fruit of the level being played, when there is one.
  int start = 0;
  if (const Gameplay* gameplay = Gameplay::Instance(); gameplay && gameplay->FruitAsset() && editor) {
    const auto& fruits = editor->fruits;
    if (auto it = std::find(fruits.begin(), fruits.end(), gameplay->FruitAsset()); it != fruits.end())
      start = static_cast<int>(it - fruits.begin());
  }
  ShowFruit(start);
}

void ThemePanel::ShowFruit(int index) {
  FillFruits();
  const int count = editor ? static_cast<int>(editor->fruits.size()) : 0;
  if (count == 0) {
    Say("no fruit kinds to edit");
    return;
  }
  // Wraps in both directions. With 5 fruits, index 5 gives 0, and -1 gives (-1 + 5) % 5 = 4; the
  // added count is needed because % keeps the negative sign.
  fruitIndex = ((index % count) + count) % count;
  if (FruitTheme* old = list.get()) eng::destroy(&old->gameObject());
  // Selection and pending removal belong to the old list and must not carry over to the new one.
  selected.reset();
  removedAt = -1;

  eng::Object* node = eng::Object::create("FruitTheme", listHolder);
  eng::RectNode::of(*node).place(ui::kTop, {0.f, 0.f}, {kRowSize.x, kRowSpacing}, {0.5f, 1.f});
  auto* layout = node->addComponent<StackLayout>();
  layout->spacing = kRowSpacing;
  layout->visible = VISIBLE_ROWS;
  auto* themes = node->addComponent<FruitTheme>();
  // Both callbacks and `list` are set before Init, so that a row added there gets dressed and
  // RowsChanged finds the new list.
  themes->onRowAdded = [this](ThemeItem& item) { DressRow(item); };
  themes->onRowsRenamed = [this] { RowsChanged(); };
  list = themes;
  themes->Init(Fruit());
  if (fruitName) fruitName->setText(Fruit()->name);
  Say(std::to_string(Fruit()->themes.size()) + " themes of " + Fruit()->name);
  // A fruit without themes selects null, which clears the selection and leaves the current theme
  // as it was.
  Select(node->childCount() > 0 ? node->child(0)->getComponent<ThemeItem>() : nullptr);
  Refresh();
}

// Steps past either end are fine, since ShowFruit wraps the index.
void ThemePanel::NextFruit(int step) { ShowFruit(fruitIndex + step); }

void ThemePanel::DressRow(ThemeItem& item) {
  eng::Object* row = &item.gameObject();
  eng::RectNode::of(*row).place(ui::kTop, {0.f, 0.f}, kRowSize, {0.5f, 1.f});
  eng::UiImage* back = ui::MakeImage(row, "Back", ui::White(), devui::kRow, ui::kCenter, {0.f, 0.f}, kRowSize);
  // The button sits under the row it selects, so the captured pointer is dropped together with the
  // row.
  ThemeItem* it = &item;
  back->gameObject().addComponent<eng::Button>()->onClick.add([this, it] { Select(it); });
  auto* view = row->addComponent<ThemeRowView>();
  view->highlight = devui::Plate(row, "Selected", devui::kAccent, ui::kCenter, {0.f, 0.f}, {kRowSize.x, 6.f});
  // Placed again with anchor and pivot at the bottom centre, which turns the plate into a strip 6
  // high along the row's lower edge.
  view->highlight->rectNode().place({0.5f, 0.f}, {0.f, 0.f}, {kRowSize.x, 6.f}, {0.5f, 0.f});
  view->label = devui::Label(row, "Index", item.gameObject().name(), 40.f, ui::kCenter, {-225.f, 0.f}, {90.f, 70.f},
                             eng::TextAlign::Center);
  // The two halves are 34 high and centred at 17 and -17, so they meet in the middle as one swatch
  // of 68, as tall as the other two.
  view->top = devui::Plate(row, "Top", eng::colors::white, ui::kCenter, {-70.f, 17.f}, {190.f, 34.f});
  view->bottom = devui::Plate(row, "Bottom", eng::colors::white, ui::kCenter, {-70.f, -17.f}, {190.f, 34.f});
  view->obstacle = devui::Plate(row, "Obstacle", eng::colors::white, ui::kCenter, {100.f, 0.f}, {120.f, 68.f});
  view->slicer = devui::Plate(row, "Slicer", eng::colors::white, ui::kCenter, {220.f, 0.f}, {90.f, 68.f});
  view->Show(item, false);
}

// Accepts null, which only clears the selection. Otherwise the theme is set on `current` before
// the preview, which is meant to show the new one.
void ThemePanel::Select(ThemeItem* item) {
  selected = item;
  if (item && current) {
    current->Set(Fruit(), item->Theme());
    current->Preview();
  }
  Refresh();
}

void ThemePanel::AddTheme() {
  FruitTheme* themes = list.get();
  if (!themes) return;
  ThemeItem* item = themes->AddTheme();
  Say("added theme " + (item ? item->gameObject().name() : std::string("?")));
  // A failed add hands null on, so nothing stays selected.
  Select(item);
}

// The index and name are read while the row still exists, and the selection is dropped before the
// row goes. The next selection is left to RowsChanged, which finds the place in removedAt.
void ThemePanel::RemoveSelected() {
  FruitTheme* themes = list.get();
  ThemeItem* item = selected.get();
  if (!themes || !item) return;
  removedAt = item->gameObject().siblingIndex();
  Say("removed theme " + item->gameObject().name());
  selected.reset();
  themes->Remove(item);
  if (current) current->UpdateName();
}

// Removing row 3 of rows 0 to 3 leaves a count of 3, so min(3, 2) selects row 2. Removing the only
// row gives -1 and selects nothing.
void ThemePanel::RowsChanged() {
  FruitTheme* themes = list.get();
  if (themes && removedAt >= 0) {
    // The row that took the removed one's place, or the last.
    const int count = themes->gameObject().childCount();
    const int at = std::min(removedAt, count - 1);
    // Cleared before selecting, so that a later renaming without a removal leaves the selection
    // alone.
    removedAt = -1;
    if (at >= 0) Select(themes->gameObject().child(at)->getComponent<ThemeItem>());
  }
  Refresh();
}

void ThemePanel::SetTarget(Target t) {
  target = t;
  Refresh();
}

eng::Color ThemePanel::TargetColor() const {
  const ThemeItem* item = selected.get();
  // The conditional makes a temporary pointer, and binding it to a const reference keeps it alive
  // to the end of the method.
  const auto& theme = item ? item->Theme() : nullptr;
  if (!theme) return eng::colors::black;
  switch (target) {
    case Target::Bottom: return theme->backgroundColor.evaluate(0.f);
    case Target::Top: return theme->backgroundColor.evaluate(1.f);
    case Target::Obstacle: return theme->obstacleColor;
    case Target::Slicer: return theme->slicerColor;
  }
  return eng::colors::black;
}

// Starts from the target's present colour and replaces one channel, so the other two keep their
// values. Without a selected theme, or with a channel outside 0 to 2, nothing changes.
void ThemePanel::SetChannel(int channel, float value) {
  ThemeItem* item = selected.get();
  const std::shared_ptr<Theme> theme = item ? item->Theme() : nullptr;
  if (!theme || channel < 0 || channel > 2) return;
  eng::Color c = TargetColor();
  c[channel] = std::clamp(value, 0.f, 1.f);
  switch (target) {
    // The gradient is replaced in place: the row holds on to the theme's own.
    case Target::Bottom: theme->backgroundColor = eng::Gradient(c, theme->backgroundColor.evaluate(1.f)); break;
    case Target::Top: theme->backgroundColor = eng::Gradient(theme->backgroundColor.evaluate(0.f), c); break;
    case Target::Obstacle: theme->obstacleColor = c; break;
    case Target::Slicer: theme->slicerColor = c; break;
  }
  // The row holds copies of the obstacle and slicer colours, so the theme is set again under the
  // same name to renew them.
  item->Set(item->gameObject().name(), theme);
  if (current) current->Preview();
  Refresh();
}

ThemeSaveResult ThemePanel::Save() {
  const auto& fruit = Fruit();
  if (!fruit) return {false, "no fruit kind chosen"};
  // The fruit's name picks the record file, and the whole theme list is handed over, not just the
  // selected theme.
  ThemeSaveResult result = SaveThemes(FruitRecordFile(assetRoot, fruit->name), fruit->themes, writer);
  if (result.ok)
    eng::log::info("Theme editor: " + result.message);
  else
    eng::log::warning("Theme editor: " + result.message);
  Say(result.message);
  return result;
}

void ThemePanel::Refresh() {
  if (FruitTheme* themes = list.get()) {
    eng::Object& node = themes->gameObject();
    const ThemeItem* chosen = selected.get();
    // Besides redrawing, the loop scrolls as little as needed to show the chosen row. With 6
    // visible rows, first = 0 and row 8 chosen, the clamp to 3..8 gives 3, so rows 3 to 8 show.
    for (int i = 0; i < node.childCount(); ++i) {
      eng::Object* row = node.child(i);
      const auto* item = row ? row->getComponent<ThemeItem>() : nullptr;
      if (auto* view = row ? row->getComponent<ThemeRowView>() : nullptr; view && item)
        view->Show(*item, item == chosen);
      // Keep the chosen row in the window of shown rows.
      if (item && item == chosen)
        if (auto* layout = node.getComponent<StackLayout>())
          layout->first = std::clamp(layout->first, std::max(0, i - VISIBLE_ROWS + 1), i);
    }
  }
  for (int i = 0; i < static_cast<int>(targetMarks.size()); ++i)
    if (targetMarks[static_cast<std::size_t>(i)])
      targetMarks[static_cast<std::size_t>(i)]->setEnabled(i == static_cast<int>(target));
  // Black when no theme is selected, which puts the sliders at 0.
  const eng::Color c = TargetColor();
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Set silently: a notifying set would call SetChannel, which writes the theme and refreshes
    // again.
    if (channels[k]) channels[k]->setValueWithoutNotify(c[i]);
    if (channelValues[k]) channelValues[k]->setText(TwoDecimals(c[i]));
  }
}

void ThemePanel::Say(const std::string& line) {
  if (status) status->setText(line);
}

}  // namespace Kelu
