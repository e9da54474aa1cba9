#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/match/ContactReceiver.h"

// Contact relay: keeps the object its collider touched last and raises a scene event on entry.
class CollidableObject : public engine::Component, public ContactReceiver {
 public:
  using Handler = std::function<void(CollidableObject* co)>;

  engine::Ref<engine::GameObject> CollidedObject;  // run-time
  bool isCollision = false;
  std::vector<Handler> triggerEnterEvent, collisionEnterEvent;

  void Start() override;
  void OnMatchContact(const MatchContact& c) override;
  // The relay's own collider shape off (or on).
  void SetColliderEnabled(bool on);
};
