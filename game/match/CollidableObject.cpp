/*
 * Passes on the contacts of its own collider: an entry records the other object and then calls the
 * handlers, which can read it from CollidedObject.
 */
#include "game/match/CollidableObject.h"

#include "game/match/MatchCollider.h"

using namespace engine;

void CollidableObject::Start() {
  if (MatchCollider* c = GetComponent<MatchCollider>()) c->SetTrigger(!isCollision);
}

void CollidableObject::SetColliderEnabled(bool on) {
  if (MatchCollider* c = GetComponent<MatchCollider>()) c->SetEnabled(on);
}

void CollidableObject::OnMatchContact(const MatchContact& c) {
  // Only the relay's own shapes count (a body's object also hears its other shapes).
  if (!c.self || c.self->gameObject() != gameObject() || !c.other) return;
  GameObject* other = c.other->gameObject();
  switch (c.phase) {
    case ContactPhase::Enter: {
      CollidedObject = other;
      // The list is copied, so a handler may change the original during the loop.
      auto handlers = c.trigger ? triggerEnterEvent : collisionEnterEvent;
      for (auto& h : handlers)
        if (h) h(this);
      break;
    }
    case ContactPhase::Stay:
      CollidedObject = other;
      break;
    case ContactPhase::Exit:
      // An exit clears the record whichever object left; the next Stay fills it again.
      CollidedObject = nullptr;
      break;
  }
}
