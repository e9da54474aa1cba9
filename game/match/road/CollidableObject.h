#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

// Contact relay: keeps the object its collider touched last and raises a scene event on entry.
// It hears the contacts of its object's colliders (keep it off a body's object whose children carry
// colliders of their own, or it hears theirs too).
class CollidableObject : public engine::Component {
 public:
  using Handler = std::function<void(CollidableObject* co)>;

  engine::Ref<engine::GameObject> CollidedObject;  // run-time
  bool isCollision = false;
  std::vector<Handler> triggerEnterEvent, collisionEnterEvent;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override { Entered(other, true); }
  void OnTriggerStay(engine::Collider* other) override { Stayed(other); }
  void OnTriggerExit(engine::Collider*) override { CollidedObject = nullptr; }
  void OnCollisionEnter(const engine::Collision& c) override { Entered(c.collider, false); }
  void OnCollisionStay(const engine::Collision& c) override { Stayed(c.collider); }
  void OnCollisionExit(const engine::Collision&) override { CollidedObject = nullptr; }
  // The relay's own collider shape off (or on).
  void SetColliderEnabled(bool on);

 private:
  void Entered(engine::Collider* other, bool trigger);
  void Stayed(engine::Collider* other);
};
