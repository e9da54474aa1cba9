#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

// Walks to its target and back, turning round at each end.
class PatrolableObject : public engine::Component {
 public:
  float patrolTime = 15.f;
  engine::Ref<engine::GameObject> patrolTarget;
  engine::Vector3 startPosition;
  bool isComeBackTime = false;
  void Start() override;

 private:
  void Leg();
};
