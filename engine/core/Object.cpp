/*
 * Gives each object its own liveness flag and a rising id from 1.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : state_(std::make_shared<ObjectState>()), instanceId_(g_nextInstanceId++) {}

Object::~Object() { state_->alive = false; }

}  // namespace engine
