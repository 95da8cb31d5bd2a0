#pragma once
// The user interface's frame work. Each frame it
//  - feeds the first touch to the controls (tick): a press on a control and a release over the
//    same control is a click; sliders follow the finger while held;
//  - lays out every enabled root canvas, lowest sort order first, and rebuilds the draw list the
//    renderer draws over the scene (render), reusing its buffers; only when something it drew
//    may have changed: a UI setter, a node's placement, activity, children or components (the
//    nodes it draws are watched objects), the screen size, or a control's pressed state. When
//    the only changes are nodes that moved, turned, scaled or changed colour or opacity, it redoes
//    those subtrees alone and writes their vertices over the old ones, as long as they still give
//    the same triangles (a pulsing hint does not cost the whole list);
//  - answers Input::isOverUi: whether a raycast target lies under the finger in a visible part of
//    the tree (not in a group at alpha 0 or one that lets touches through), as the common engines
//    count it. Hit tests use the layout last drawn, which is what the player sees.
// Create it before the renderer joins the runtime, so that the UI is rebuilt before it is drawn.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/render/ui_draw_list.h"
#include "platform/scene/object.h"
#include "platform/scene/entity.h"
#include "platform/scene/runtime.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class Canvas;
class Graphic;
class Object;
class Selectable;
class UiMesh;

// The screen size canvases scale to: the live UiSystem's, else the renderer's Screen.
glm::vec2 uiScreenSize();

class UiSystem : public System {
 public:
  // Joins the runtime's systems and installs the input's hit test; leaves both when destroyed.
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* currentOrNull();

  // Until the host sets a size, the UI follows the renderer's Screen.
  void setScreenSize(int width, int height);
  glm::vec2 screenSize() const;
  void setTextureStore(TextureStore* store);
  TextureStore* textureStore() const { return link_->store; }

  // Always the same object, so the renderer may keep a pointer to it.
  const UiDrawList& drawList() const { return list_; }
  // Changes exactly when the draw list's contents change.
  uint64_t drawListVersion() const { return version_; }
  // How many frames rebuilt the whole draw list.
  uint64_t rebuildCount() const { return rebuilds_; }
  // How many frames redid only the subtrees that moved or changed their look in place.
  uint64_t patchCount() const { return patches_; }

  // Lays everything out and rebuilds the draw list now (render() does this every frame).
  void refresh();

  // Hit tests in screen pixels against the last layout.
  Graphic* raycast(glm::vec2 screen) const;
  bool isOverUi(glm::vec2 screen) const { return raycast(screen) != nullptr; }
  // The control a press at this point would go to, if it is interactable.
  Selectable* controlAt(glm::vec2 screen) const;
  // The control being held by the finger, if any.
  Selectable* pressedControl() const { return pressed_.get(); }

  void tick() override;
  void render() override;

 private:
  struct Hit {
    std::array<glm::vec2, 4> corners;  // screen quad, counter-clockwise from bottom-left
    Ref<Graphic> graphic;
    Ref<Selectable> control;
  };
  struct Frame {
    glm::mat4 toScreen{1.f};
    UiRect rect;
    float alpha = 1.f;
    bool interactable = true;
    bool raycasts = true;
    Selectable* control = nullptr;
  };
  // One visited object of the last full build: where its subtree's vertices, indices, hits and
  // nodes lie, and what it was laid out in.
  struct Node {
    const Object* object;
    Frame parent;
    bool isRoot;
    uint32_t firstVertex, endVertex;
    uint32_t firstIndex, endIndex;
    uint32_t firstHit, endHit;
    uint32_t endNode;
  };
  void visit(Object& object, const Frame& parent, bool isRoot, UiMesh& mesh, std::vector<Hit>& hits);
  void visitNode(Object& object, const Frame& parent, bool isRoot, UiMesh& mesh, std::vector<Hit>& hits);
  // Redoes the moved subtrees in place; false when a full build is needed instead.
  bool patch();
  bool patchNode(const Node& node, bool& changed);
  void setPress(Selectable* s, bool held, bool inside);
  const Hit* topHit(glm::vec2 screen) const;
  Selectable* hitControl(glm::vec2 screen) const;
  void processInput();
  void release();

  Runtime& runtime_;
  glm::vec2 screen_;
  std::shared_ptr<TextureLink> link_;
  bool screenSet_ = false;
  UiDrawList list_;
  UiDrawList scratch_;  // built here, then swapped into list_ when it differs
  uint64_t version_ = 0;
  // What the draw list was built from.
  bool built_ = false;
  bool pressChanged_ = false;
  uint64_t rebuilds_ = 0;
  uint64_t patches_ = 0;
  bool recording_ = false;
  std::vector<Node> nodes_;
  std::vector<Object::Moved> moves_;
  std::vector<uint32_t> patchSlots_;
  UiDrawList patchList_;
  std::vector<Hit> patchHits_;
  uint64_t builtChanges_ = 0;
  glm::vec2 builtScreen_{0.f};
  std::vector<Canvas*> order_;
  std::vector<Hit> hits_;
  Ref<Selectable> pressed_;
  int pressedFinger_ = -1;
};

}  // namespace eng
