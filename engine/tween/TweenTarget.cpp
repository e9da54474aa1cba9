/*
 * Turns scene pointers into a kill key and a liveness flag; a null pointer leaves both empty,
 * which counts as alive.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

TweenTarget::TweenTarget(const Object* o) {
  if (!o) return;
  // The cast yields the address of the complete object, so the key is the same whichever base
  // class pointer was passed.
  key = dynamic_cast<const void*>(o);
  life = o->state();
}

TweenTarget::TweenTarget(const Transform* t) {
  if (!t) return;
  key = t;
  if (t->gameObject()) life = t->gameObject()->state();
}

}  // namespace engine
