/*
 * Lays the enabled canvases out into one draw list and routes touches to the controls in it.
 * tick() handles touches against the hit quads of the last layout; render() then does nothing,
 * patches the moved subtrees in place, or rebuilds everything through refresh(). Both ways of
 * drawing walk the objects with visit() and visitNode(). A full build also records in nodes_ which
 * run of vertices, indices and hits each visited object's subtree produced, and patch() relies on
 * those runs staying valid until the next full build.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/render/screen.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_mesh.h"

namespace eng {
namespace {
UiSystem* current = nullptr;

// Cheap size and batch checks come first, then the raw bytes. The empty checks keep null data
// pointers away from memcmp.
bool sameList(const UiDrawList& a, const UiDrawList& b) {
  if (a.vertices.size() != b.vertices.size() || a.indices.size() != b.indices.size() ||
      a.batches.size() != b.batches.size())
    return false;
  for (std::size_t i = 0; i < a.batches.size(); ++i) {
    const UiBatch &x = a.batches[i], &y = b.batches[i];
    if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
        x.alphaOnlyTexture != y.alphaOnlyTexture)
      return false;
  }
  return (a.vertices.empty() ||
          std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UiVertex)) == 0) &&
         (a.indices.empty() ||
          std::memcmp(a.indices.data(), b.indices.data(), a.indices.size() * sizeof(uint32_t)) == 0);
}

// Inside a convex quad given counter-clockwise (or clockwise: both signs agree inside).
bool insideQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  // The cross product's sign tells on which side of an edge p lies. For the unit square and p =
  // (2, 0.5), the bottom edge gives 0.5 and the right edge -1: mixed signs, so outside. A point on
  // an edge gives 0 there and counts as inside.
  bool pos = false, neg = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    pos |= cross > 0.f;
    neg |= cross < 0.f;
  }
  return !(pos && neg);
}
}  // namespace

glm::vec2 uiScreenSize() {
  if (current) return current->screenSize();
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

UiSystem::UiSystem(Runtime& runtime)
    : runtime_(runtime), screen_(Canvas::kReferenceResolution), link_(std::make_shared<TextureLink>()) {
  assert(!current && "only one UiSystem may exist at a time");
  current = this;
  // Room is reserved up front so that ordinary frames need not allocate.
  order_.reserve(16);
  hits_.reserve(256);
  nodes_.reserve(512);
  moves_.reserve(Object::kMovedCapacity);
  patchSlots_.reserve(Object::kMovedCapacity);
  patchHits_.reserve(64);
  Object::watchedMoves().reserve(Object::kMovedCapacity);
  patchList_.vertices.reserve(1024);
  patchList_.indices.reserve(1536);
  patchList_.batches.reserve(32);
  runtime_.addSystem(this);
  runtime_.input().setUiHitTest([this](int, glm::vec2 p) { return isOverUi(p); });
}

UiSystem::~UiSystem() {
  // The hit test captured this, so it has to go before the object does.
  runtime_.input().setUiHitTest({});
  runtime_.removeSystem(this);
  if (current == this) current = nullptr;
}

UiSystem* UiSystem::currentOrNull() { return current; }

// From this call on the given size overrides Screen's. At least 1 x 1 is kept, so a minimised
// window gives no zero size.
void UiSystem::setScreenSize(int width, int height) {
  screen_ = {static_cast<float>(width > 0 ? width : 1), static_cast<float>(height > 0 ? height : 1)};
  screenSet_ = true;
}

glm::vec2 UiSystem::screenSize() const {
  if (screenSet_) return screen_;
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UiSystem::setTextureStore(TextureStore* store) {
  if (store == link_->store) return;
  // Ids of the old store mean nothing to the new one: textures upload again on their next draw.
  link_ = std::make_shared<TextureLink>();
  link_->store = store;
  // The list built so far carries the old store's ids, so the next render() has to be a full
  // build.
  built_ = false;
}

void UiSystem::tick() { processInput(); }

void UiSystem::render() {
  const uint64_t changes = Object::watchedChanges();
  const glm::vec2 screen = screenSize();
  std::vector<Object::Moved>& moved = Object::watchedMoves();
  // Patching is allowed only when nothing but moves happened since the last build: a watched
  // change, a new screen size or a press calls for the whole pass.
  if (built_ && changes == builtChanges_ && screen == builtScreen_ && !pressChanged_) {
    if (moved.empty()) return;
    // Taken before the pass, as below.
    moves_.clear();
    // Swapping hands the emptied buffer back for new moves and keeps both allocations.
    moves_.swap(moved);
    // When patch() gives up, control falls through to the full build below.
    if (patch()) {
      ++patches_;
      return;
    }
  } else {
    // A full build lays out everything anyway, so the pending moves have nothing left to tell.
    moved.clear();
  }
  // Taken before the pass: a change the pass itself makes is looked at again next frame.
  builtChanges_ = changes;
  builtScreen_ = screen;
  pressChanged_ = false;
  built_ = true;
  ++rebuilds_;
  refresh();
}

// Flags a redraw only on a real change, because a held finger calls this on every tick. The press
// state feeds the scale and tint used in visitNode().
void UiSystem::setPress(Selectable* s, bool held, bool inside) {
  if (s->held_ == held && s->inside_ == inside) return;
  s->held_ = held;
  s->inside_ = inside;
  pressChanged_ = true;
}

void UiSystem::refresh() {
  // Root canvases by sort order; equal orders keep the order they were enabled in.
  order_.clear();
  for (Canvas* c : Canvas::enabledCanvases()) {
    if (!c->isActiveAndEnabled() || !c->isRoot()) continue;
    order_.push_back(c);
    // One insertion step: with orders 0, 5 and a new 2, the 2 moves ahead of the 5. The strict
    // comparison stops at an equal order, which keeps the enabling order.
    for (std::size_t i = order_.size() - 1; i > 0 && order_[i - 1]->sortOrder() > order_[i]->sortOrder(); --i)
      std::swap(order_[i - 1], order_[i]);
  }

  // A font atlas that grows or starts afresh during the pass moves glyphs already laid out: the
  // pass runs again, on the atlas as it now is.
  for (int pass = 0; pass < 2; ++pass) {
    const uint64_t fonts = Font::layoutChanges();
    scratch_.clear();
    hits_.clear();
    nodes_.clear();
    recording_ = true;
    UiMesh mesh(scratch_, link_);
    for (Canvas* c : order_) {
      const UiSpace space = c->space();
      Frame root;
      root.toScreen = space.toScreen;
      root.rect = space.rect;
      visit(c->gameObject(), root, true, mesh, hits_);
    }
    recording_ = false;
    // No glyph moved during this pass, so its result stands.
    if (Font::layoutChanges() == fonts) break;
  }
  // version_ moves only when the list really differs, so a rebuild with the same outcome looks
  // like no change to whoever compares versions.
  if (!sameList(scratch_, list_)) {
    // Swapping the buffers keeps both allocations and list_'s address.
    list_.vertices.swap(scratch_.vertices);
    list_.indices.swap(scratch_.indices);
    list_.batches.swap(scratch_.batches);
    ++version_;
  }
}

bool UiSystem::patch() {
  patchSlots_.clear();
  for (const Object::Moved& m : moves_) {
    // A slot of an older build, or of another object: only a full build knows where it goes.
    const auto slot = static_cast<std::size_t>(m.slot);
    if (m.slot < 0 || slot >= nodes_.size() || nodes_[slot].object != m.object) return false;
    patchSlots_.push_back(static_cast<uint32_t>(slot));
  }
  // Ascending slots put a parent before its descendants, which the skipping below depends on.
  std::sort(patchSlots_.begin(), patchSlots_.end());
  // Nodes come in visiting order, so a subtree is a run of slots: one redo covers the moved
  // nodes inside it.
  uint32_t covered = 0;
  bool changed = false;
  for (const uint32_t slot : patchSlots_) {
    // With moved slots 3, 5 and 9 and slot 3's subtree ending at 7, slot 5 is skipped and 9 is
    // redone.
    if (slot < covered) continue;
    const Node& node = nodes_[slot];
    covered = node.endNode;
    if (!patchNode(node, changed)) return false;
  }
  if (changed) ++version_;
  return true;
}

// Draws the subtree again into patchList_ and copies it over its old run in list_. This works only
// if the new output has the same shape; a different count would shift the runs of the nodes after
// it, so false is returned and a full build follows.
bool UiSystem::patchNode(const Node& node, bool& changed) {
  patchList_.clear();
  patchHits_.clear();
  {
    UiMesh mesh(patchList_, link_);
    // The object is alive: destroying a watched object counts as a change, which forbids patching.
    visit(const_cast<Object&>(*node.object), node.parent, node.isRoot, mesh, patchHits_);
  }
  const std::size_t vertexCount = node.endVertex - node.firstVertex;
  const std::size_t indexCount = node.endIndex - node.firstIndex;
  if (patchList_.vertices.size() != vertexCount || patchList_.indices.size() != indexCount ||
      patchHits_.size() != node.endHit - node.firstHit)
    return false;
  // The same triangles over the same vertices...
  for (std::size_t i = 0; i < indexCount; ++i)
    if (patchList_.indices[i] + node.firstVertex != list_.indices[node.firstIndex + i]) return false;
  // ...in batches of the same textures.
  for (const UiBatch& b : patchList_.batches) {
    const uint32_t first = node.firstIndex + b.firstIndex;
    // Finds the last batch starting at or before first: with batches at 0, 12 and 30 and first =
    // 18, the search stops at 30 and the one before it, at 12, is taken.
    auto it = std::upper_bound(list_.batches.begin(), list_.batches.end(), first,
                               [](uint32_t i, const UiBatch& x) { return i < x.firstIndex; });
    if (it == list_.batches.begin()) return false;
    const UiBatch& old = *(it - 1);
    // The old batch may be larger, since neighbouring nodes with the same texture can share it;
    // the new one just has to fit inside.
    if (old.texture != b.texture || old.alphaOnlyTexture != b.alphaOnlyTexture ||
        first + b.indexCount > old.firstIndex + old.indexCount)
      return false;
  }
  if (vertexCount > 0) {
    UiVertex* to = list_.vertices.data() + node.firstVertex;
    const std::size_t bytes = vertexCount * sizeof(UiVertex);
    // Equal bytes leave changed alone, so a move without visible effect does not raise version_.
    if (std::memcmp(to, patchList_.vertices.data(), bytes) != 0) {
      std::memcpy(to, patchList_.vertices.data(), bytes);
      changed = true;
    }
  }
  // Hits are copied even when no vertex changed: a fully transparent graphic draws nothing but its
  // touch area can still move.
  std::copy(patchHits_.begin(), patchHits_.end(), hits_.begin() + node.firstHit);
  return true;
}

void UiSystem::visit(Object& object, const Frame& parent, bool isRoot, UiMesh& mesh, std::vector<Hit>& hits) {
  if (!recording_) {
    // Keeps the slot of the last full build; a node new since then has none, so its moves
    // ask for a full build.
    if (!object.watched()) object.watch();
    visitNode(object, parent, isRoot, mesh, hits);
    return;
  }
  // The slot is kept as an index, because visiting the children appends to nodes_ and may
  // reallocate it.
  const std::size_t slot = nodes_.size();
  object.watch(static_cast<int>(slot));
  const UiDrawList& list = mesh.list();
  // The starts are noted now and the ends after the children, so the runs span the whole subtree.
  // An object in slot 0 with two leaf children gets endNode 3.
  nodes_.push_back(Node{&object, parent, isRoot, static_cast<uint32_t>(list.vertices.size()), 0,
                        static_cast<uint32_t>(list.indices.size()), 0, static_cast<uint32_t>(hits.size()), 0, 0});
  visitNode(object, parent, isRoot, mesh, hits);
  Node& node = nodes_[slot];
  node.endVertex = static_cast<uint32_t>(list.vertices.size());
  node.endIndex = static_cast<uint32_t>(list.indices.size());
  node.endHit = static_cast<uint32_t>(hits.size());
  node.endNode = static_cast<uint32_t>(nodes_.size());
}

// Works out the object's frame, then draws its graphics, then visits its children with that frame.
// An inactive object returns at once and leaves empty runs.
void UiSystem::visitNode(Object& object, const Frame& parent, bool isRoot, UiMesh& mesh, std::vector<Hit>& hits) {
  if (!object.activeInHierarchy()) return;
  RectNode* rect = nullptr;
  Group* group = nullptr;
  Selectable* control = nullptr;
  // An object rarely carries more than one graphic; keep a few without a second scan.
  std::array<Graphic*, 4> graphics{};
  std::size_t graphicCount = 0;
  const int count = object.componentCount();
  for (int i = 0; i < count; ++i) {
    // One dynamic_cast finds the UI components; after that the kind tag decides the static_cast,
    // so a component's kind has to match its class.
    auto* ui = dynamic_cast<UiComponent*>(object.componentAt(i));
    if (!ui) continue;
    switch (ui->uiKind()) {
      case UiComponent::Kind::Rect:
        // The rectangle counts even when its component is disabled, unlike the other kinds, which
        // need to be enabled.
        if (!rect) rect = static_cast<RectNode*>(ui);
        break;
      case UiComponent::Kind::Group:
        if (!group && ui->enabled()) group = static_cast<Group*>(ui);
        break;
      case UiComponent::Kind::Selectable:
        if (!control && ui->enabled()) control = static_cast<Selectable*>(ui);
        break;
      case UiComponent::Kind::Graphic:
        if (ui->enabled() && graphicCount < graphics.size()) graphics[graphicCount++] = static_cast<Graphic*>(ui);
        break;
      case UiComponent::Kind::Canvas: break;
    }
  }

  // Starts as a copy, so whatever is not changed below is inherited. A root keeps the frame its
  // canvas made.
  Frame f = parent;
  if (!isRoot) {
    glm::vec2 local;
    if (rect) {
      const RectNode::Layout l = rect->layoutIn(parent.rect);
      rect->applyLocalPosition(l.localPosition);
      f.rect = l.rect;
      local = l.localPosition;
    } else {
      // Without a RectNode the object keeps its parent's rectangle and just follows its own
      // transform.
      local = glm::vec2(object.transform().localPosition());
    }
    // The press scale goes into the matrix, so the children and the hit quads shrink with the
    // control.
    const float press = control && control->isPressed() ? control->pressedScale() : 1.f;
    f.toScreen = parent.toScreen * uiLocalMatrix(object, local, press);
  }
  if (group) {
    // Opacities multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25. The two
    // flags are combined with "and", so an inner group cannot turn back on what an outer one
    // turned off.
    f.alpha *= group->alpha();
    if (f.alpha <= 0.f) return;  // invisible: neither drawn nor touched
    f.interactable = f.interactable && group->interactable();
    f.raycasts = f.raycasts && group->blocksRaycasts();
  }
  if (control) {
    // Graphics further down report this control in their hits, so touching a button's label
    // presses the button, unless a nearer control takes over.
    f.control = control;
    // Set before the drawing below, so the control's own graphic or one beneath it shows the new
    // tint in this same pass.
    if (Graphic* target = control->targetGraphic())
      target->setStateTint(control->stateColor(control->interactable() && f.interactable));
  }

  if (graphicCount > 0) {
    const glm::vec2 lo = f.rect.min, hi = f.rect.max();
    for (std::size_t i = 0; i < graphicCount; ++i) {
      Graphic* g = graphics[i];
      const glm::vec4 tint = g->stateTint() * glm::vec4(1.f, 1.f, 1.f, f.alpha);
      if (g->color().a * tint.a > 0.f) {
        mesh.begin(f.toScreen, tint);
        g->populate(mesh, f.rect);
      }
      // Kept apart from the opacity test above: a transparent graphic can still catch touches.
      if (g->raycastTarget() && f.raycasts) {
        auto map = [&](float x, float y) { return glm::vec2(f.toScreen * glm::vec4(x, y, 0.f, 1.f)); };
        // The corners go around the rectangle in order, as insideQuad() needs. The whole node
        // rectangle is used, not the shape drawn in it.
        hits.push_back(Hit{{map(lo.x, lo.y), map(hi.x, lo.y), map(hi.x, hi.y), map(lo.x, hi.y)}, g, f.control});
      }
    }
  }

  // Children come after the object's own graphics, so they are drawn over them and are found first
  // by topHit().
  for (int i = 0; i < object.childCount(); ++i) visit(*object.child(i), f, false, mesh, hits);
}

// Searches from the end because later hits were drawn on top.
const UiSystem::Hit* UiSystem::topHit(glm::vec2 screen) const {
  for (std::size_t i = hits_.size(); i-- > 0;) {
    const Hit& h = hits_[i];
    if (!h.graphic) continue;  // gone since the last layout
    if (insideQuad(h.corners, screen)) return &h;
  }
  return nullptr;
}

Graphic* UiSystem::raycast(glm::vec2 screen) const {
  const Hit* h = topHit(screen);
  return h ? h->graphic.get() : nullptr;
}

// Looks at the top graphic alone: one that belongs to no control gives null and so blocks the
// controls under it.
Selectable* UiSystem::hitControl(glm::vec2 screen) const {
  const Hit* h = topHit(screen);
  return h ? h->control.get() : nullptr;
}

// Used to start a press. A press under way is tracked with hitControl() instead, and its
// interactable state is checked separately.
Selectable* UiSystem::controlAt(glm::vec2 screen) const {
  Selectable* s = hitControl(screen);
  return s && s->isActiveAndEnabled() && s->isInteractable() ? s : nullptr;
}

void UiSystem::release() {
  // The control may have been destroyed while pressed; the finger is forgotten either way.
  if (Selectable* s = pressed_.get()) setPress(s, false, false);
  pressed_.reset();
  pressedFinger_ = -1;
}

void UiSystem::processInput() {
  Input& input = runtime_.input();
  if (Selectable* held = pressed_.get()) {
    const Touch* touch = nullptr;
    for (int i = 0; i < input.touchCount(); ++i)
      if (input.touch(i).fingerId == pressedFinger_) touch = &input.touch(i);
    if (!touch || !held->isActiveAndEnabled() || touch->phase == TouchPhase::Canceled) {
      release();
    } else {
      // Tested again on each tick, so sliding off the control and back on restores the pressed
      // look.
      const bool inside = hitControl(touch->position) == held;
      setPress(held, true, inside);
      if (touch->phase == TouchPhase::Moved && held->isInteractable()) held->pointerDrag(touch->position);
      if (touch->phase == TouchPhase::Ended) {
        // The press ends before the click runs, so click() meets a clean state and held is not
        // used after it. inside was read beforehand because release() resets the control's own
        // flag.
        release();
        // The control may deactivate or destroy itself in its click.
        if (inside && held->isInteractable()) held->click();
      }
    }
  } else if (pressedFinger_ != -1) {
    release();
  }

  // One press at a time, started by the first touch: other fingers are ignored, even when they
  // land on a control.
  if (pressed_ || input.touchCount() == 0) return;
  const Touch& first = input.touch(0);
  if (first.phase != TouchPhase::Began) return;
  Selectable* s = controlAt(first.position);
  if (!s) return;
  pressed_ = s;
  pressedFinger_ = first.fingerId;
  setPress(s, true, true);
  s->pointerDown(first.position);
}

}  // namespace eng
