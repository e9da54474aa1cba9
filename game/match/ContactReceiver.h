#pragma once
#include "engine/physics/PhysicsTypes.h"

class MatchCollider;

// One contact as a scene object sees it: its own collider, the other one, the phase and whether
// a trigger took part.
struct MatchContact {
  MatchCollider* self = nullptr;
  MatchCollider* other = nullptr;
  engine::ContactPhase phase = engine::ContactPhase::Enter;
  bool trigger = false;
};

// A component that wants the contacts of its object's colliders (and, on a body's object, of
// every collider of the body).
class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnMatchContact(const MatchContact& c) = 0;
};
