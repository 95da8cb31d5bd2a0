#include "gameplay/column_stock.h"

#include <algorithm>

#include "gameplay/layer.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"

namespace Kelu {

eng::Object& ColumnStock::Shelf() {
  if (!shelf) {
    eng::Object* made = eng::Object::create("Shelf", &gameObject());
    made->setActive(false);
    shelf = made;
  }
  return *shelf;
}

std::optional<ColumnPools> ColumnStock::TakeColumn() {
  std::optional<ColumnPools> out;
  out.swap(column);
  return out;
}

void ColumnStock::KeepColumn(ColumnPools pools) { column = std::move(pools); }

ObjectPool<eng::Object> ColumnStock::TakeFruit(const eng::Prefab& kind, int capacity) {
  auto it = std::find_if(fruit.begin(), fruit.end(), [&kind](const auto& p) { return p.Template() == kind; });
  if (it == fruit.end()) return ObjectPool<eng::Object>(kind, capacity);
  ObjectPool<eng::Object> out = std::move(*it);
  fruit.erase(it);
  return out;
}

void ColumnStock::KeepFruit(ObjectPool<eng::Object> pool) {
  if (!pool.Template()) return;
  fruit.push_back(std::move(pool));
  if (fruit.size() <= kFruitKindsKept) return;
  fruit.front().DestroyAll();
  fruit.erase(fruit.begin());
}

void ColumnStock::Release() {
  column.reset();
  for (auto& pool : fruit) pool.DestroyAll();
  fruit.clear();
  if (shelf) eng::destroy(shelf.get());
  shelf = {};
}

}  // namespace Kelu
