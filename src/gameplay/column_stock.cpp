/*
 * Moves whole pools between a level and this stock, so a pool has one owner at a time: taking
 * empties the slot here, keeping fills it again. TakeFruit tries the exact kind first, then
 * redresses the most recently kept pool, and builds a new one only when neither works. Kept
 * objects wait under the inactive shelf, which is made on first use.
 */
#include "gameplay/column_stock.h"

#include <algorithm>

#include "gameplay/layer.h"
#include "gameplay/obstacle.h"
#include "gameplay/pipe.h"
#include "platform/render/mesh_renderer.h"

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
  // Swapping leaves the member empty, whereas moving from it would leave an engaged optional
  // holding moved-from pools.
  out.swap(column);
  return out;
}

void ColumnStock::KeepColumn(ColumnPools pools) { column = std::move(pools); }

namespace {

// Fruit kinds differ only in their meshes (and name): a copy of one kind takes another's from a
// fresh copy of it.
void Dress(eng::Object& copy, const eng::Object& like) {
  // Both trees are walked by index, so this relies on kinds sharing the same layout; unmatched
  // parts are left as they are.
  if (copy.name() != like.name()) copy.setName(like.name());
  for (int i = 0; i < copy.componentCount() && i < like.componentCount(); ++i) {
    auto* to = dynamic_cast<eng::MeshRenderer*>(copy.componentAt(i));
    auto* from = dynamic_cast<eng::MeshRenderer*>(like.componentAt(i));
    if (!to || !from) continue;
    to->setSharedMesh(from->sharedMesh());
    to->setLowDetailMesh(from->lowDetailMesh(), from->lowDetailBelowPixels());
  }
  for (int i = 0; i < copy.childCount() && i < like.childCount(); ++i) Dress(*copy.child(i), *like.child(i));
}

}  // namespace

ObjectPool<eng::Object> ColumnStock::TakeFruit(const eng::Prefab& kind, int capacity) {
  auto it = std::find_if(fruit.begin(), fruit.end(), [&kind](const auto& p) { return p.Template() == kind; });
  if (it == fruit.end() && !fruit.empty() && kind) {
    // The last level's fruit, dressed as this kind; the copy that shows how joins them.
    it = std::prev(fruit.end());
    if (eng::Object* sample = kind.instantiate(&Shelf())) {
      it->Retemplate(kind, [sample](eng::Object& copy) { Dress(copy, *sample); });
      it->Despawn(sample);
    } else {
      // No sample could be made, so the old pool stays untouched and a new one is returned.
      it = fruit.end();
    }
  }
  if (it == fruit.end()) return ObjectPool<eng::Object>(kind, capacity);
  ObjectPool<eng::Object> out = std::move(*it);
  fruit.erase(it);
  return out;
}

void ColumnStock::KeepFruit(ObjectPool<eng::Object> pool) {
  if (!pool.Template()) return;
  fruit.push_back(std::move(pool));
  // A ninth pool pushes out the one kept longest ago.
  if (fruit.size() <= kFruitKindsKept) return;
  fruit.front().DestroyAll();
  fruit.erase(fruit.begin());
}

void ColumnStock::Release() {
  column.reset();
  for (auto& pool : fruit) pool.DestroyAll();
  fruit.clear();
  if (shelf) eng::destroy(shelf.get());
  // Destruction waits for the frame's end, so a Shelf() call before then must make a new shelf.
  shelf = {};
}

}  // namespace Kelu
