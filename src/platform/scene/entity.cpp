/*
 * Numbers entities from 1 and ends their life token, emptying Refs.
 */
#include "platform/scene/entity.h"

namespace eng {
namespace {
int nextInstanceId = 1;
}

Entity::Entity() : instanceId_(nextInstanceId++), life_(std::make_shared<LifeToken>()) {}

Entity::~Entity() { life_->alive = false; }

}  // namespace eng
