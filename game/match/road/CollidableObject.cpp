/*
 * Keeps the object last touched up to date from the engine's contact callbacks, and calls the
 * matching handler list on entry.
 */
#include "game/match/road/CollidableObject.h"

#include "engine/physics/Collider.h"

using namespace engine;

void CollidableObject::Start() {
  if (Collider* c = GetComponent<Collider>()) c->SetTrigger(!isCollision);
}

void CollidableObject::SetColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

void CollidableObject::Entered(Collider* other, bool trigger) {
  if (!other) return;
  CollidedObject = other->gameObject();
  // The list is copied, so a handler may subscribe or unsubscribe without upsetting this loop.
  auto handlers = trigger ? triggerEnterEvent : collisionEnterEvent;
  for (auto& h : handlers)
    if (h) h(this);
}

void CollidableObject::Stayed(Collider* other) {
  if (other) CollidedObject = other->gameObject();
}
