#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A finish line of the match (a trigger on the layer "Finish").
class FinishLine : public engine::Component {
 public:
  engine::Ref<engine::GameObject> confettiFX;
  float _battleEventLeftX = -3.f, _battleEventRightX = 3.f;
  engine::Ref<engine::GameObject> _leftSide, _rightSide;

  void Start() override;
  // Confetti, the line's collider off, and every car of the scene stops.
  void OnChallengeFinished();
  void SetColliderEnabled(bool on);
  bool isColliderEnabled() const;
};
