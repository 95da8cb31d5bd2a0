/*
 * Registers enabled lights with the render world and picks the main one by order of enabling.
 */
#include "platform/render/light.h"

#include "platform/render/render_world.h"

namespace eng {
namespace {
uint64_t nextEnableOrder = 1;
}  // namespace

Light::~Light() { detail::renderWorld().lights.remove(slot_); }

void Light::onEnable() {
  // Enabling again takes a new number, so the light moves behind those still enabled.
  enableOrder_ = nextEnableOrder++;
  detail::renderWorld().lights.add(this, slot_);
}

void Light::onDisable() { detail::renderWorld().lights.remove(slot_); }

Light* Light::main() {
  Light* best = nullptr;
  for (Light* l : detail::renderWorld().lights.items())
    if (!best || l->enableOrder_ < best->enableOrder_) best = l;
  return best;
}

}  // namespace eng
