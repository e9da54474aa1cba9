#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Transform;

// What a tween animates: a key for Kill(target) and, for scene objects, the liveness flag that stops
// the tween silently once the object is destroyed. Built implicitly from any pointer: an engine Object
// (component, game object) or a Transform links the tween to that object's life; any other pointer
// is only a key.
struct TweenTarget {
  const void* key = nullptr;
  std::shared_ptr<ObjectState> life;

  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}
  TweenTarget(const void* k) : key(k) {}
  TweenTarget(const Object* o);
  TweenTarget(const Transform* t);

  bool alive() const { return !life || life->alive; }
};

}  // namespace engine
