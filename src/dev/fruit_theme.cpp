#include "dev/fruit_theme.h"

#include <algorithm>
#include <string>

#include "dev/theme_item.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace Kelu {

void FruitTheme::Init(std::shared_ptr<FruitAsset> a) {
  materials.clear();
  // A template holds no object until it is built: a copy is made under a hidden node, where none
  // of its components wake, and let go once its model's materials are taken.
  if (a && a->fruit) {
    eng::Object* look = eng::Object::create("FruitLook");
    look->setActive(false);
    if (eng::Object* copy = a->fruit.instantiate(look))
      if (const auto* model = copy->getComponentInChildren<eng::MeshRenderer>(true))
        materials = model->sharedMaterials();
    eng::destroy(look);
  }
  asset = std::move(a);
  if (!asset) return;
  for (std::size_t i = 0; i < asset->themes.size(); ++i) AddThemeObject(static_cast<int>(i), asset->themes[i]);
}

ThemeItem* FruitTheme::AddThemeObject(int i, std::shared_ptr<Theme> theme) {
  eng::Object* row = eng::Object::create(std::to_string(i), &gameObject());
  auto* item = row->addComponent<ThemeItem>();
  item->Set(std::to_string(i), std::move(theme));
  if (onRowAdded) onRowAdded(*item);
  return item;
}

ThemeItem* FruitTheme::AddTheme() {
  if (!asset) return nullptr;
  auto theme =
      std::make_shared<Theme>(Theme{eng::Gradient(), eng::Color{0.f, 0.f, 0.f, 1.f}, eng::Color{0.f, 0.f, 0.f, 1.f}});
  ThemeItem* item = AddThemeObject(static_cast<int>(asset->themes.size()), theme);
  asset->themes.push_back(std::move(theme));
  return item;
}

void FruitTheme::Remove(ThemeItem* item) {
  if (!item) return;
  if (asset) {
    auto& themes = asset->themes;
    if (auto it = std::find(themes.begin(), themes.end(), item->Theme()); it != themes.end()) themes.erase(it);
  }
  eng::destroy(&item->gameObject());
  startRoutine(RefreshAfterItemRemoval());
}

eng::Routine FruitTheme::RefreshAfterItemRemoval() {
  // The removed row's node goes at the end of this frame.
  co_await eng::NextFrame{};
  eng::Object& list = gameObject();
  for (int i = 0; i < list.childCount(); ++i)
    if (eng::Object* row = list.child(i)) row->setName(std::to_string(i));
  if (onRowsRenamed) onRowsRenamed();
}

}  // namespace Kelu
