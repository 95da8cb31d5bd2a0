#pragma once
// How a popup enters and leaves. This base plays nothing: it reports both ends at once.
#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace Kelu {

class Popup;

class PopupAnimation : public eng::Component {
 public:
  // Editor reference, set by the popup's scene builder: the popup this animates.
  eng::Ref<Popup> popup;

  virtual void AnimateIn();
  virtual void AnimateOut();
};

}  // namespace Kelu
