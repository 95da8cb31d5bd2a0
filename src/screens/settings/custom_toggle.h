#pragma once
// A two-picture on/off switch: one node shown while on, the other while off.
#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "platform/scene/object.h"

namespace Kelu {

class CustomToggle : public eng::Component {
 public:
  // Editor references, set by the screen's scene builder.
  eng::Ref<eng::Object> on;
  eng::Ref<eng::Object> off;

  void Set(bool enabled);
};

}  // namespace Kelu
