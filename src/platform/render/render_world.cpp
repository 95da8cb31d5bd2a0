/*
 * Keeps one shared set of registries, built on first use.
 */
#include "platform/render/render_world.h"

namespace eng::detail {

RenderWorld& renderWorld() {
  static RenderWorld world;
  return world;
}

}  // namespace eng::detail
