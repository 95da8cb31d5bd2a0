#pragma once
// Root of a user-interface tree drawn over the scene. Its rectangle is the whole screen, measured
// in canvas units: the screen scaled from a reference resolution, matching its width, its height or
// a blend of both (match 0 = width, 1 = height, blended in log space as the common scalers do).
// Canvases draw in ascending sort order, earlier-enabled first among equals; a canvas inside
// another canvas is an ordinary node of the outer one.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/rect_node.h"

namespace eng {

class Canvas : public UiComponent {
 public:
  static constexpr glm::vec2 kReferenceResolution{1080.f, 1920.f};

  Canvas() : UiComponent(Kind::Canvas) {}
  ~Canvas() override;

  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) {
    changed();
    sortOrder_ = order;
  }
  glm::vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(glm::vec2 r) {
    changed();
    reference_ = r;
  }
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m) {
    changed();
    match_ = m < 0.f ? 0.f : (m > 1.f ? 1.f : m);
  }

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas rectangle in canvas units, centred on the screen centre.
  glm::vec2 size() const;
  UiSpace space() const;
  // Whether this canvas starts a tree (no canvas above it).
  bool isRoot() const;

  static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  // Enabled root and nested canvases, in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  int sortOrder_ = 0;
  glm::vec2 reference_{kReferenceResolution};
  float match_ = 0.f;
};

}  // namespace eng
