#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The orbit camera of the level-end walls: circles the player's car on an ellipse, one step of the
// angle parameter per physics step, looking at the car, until the angle falls below its limit.
class OrbitScriptForBodyGuard : public engine::Component {
 public:
  bool _isHorizontal = true;
  float _alphaIncrement = 2.f;
  float _alpha = 315.f;
  float _angleLimit = 0.f;
  float _axesMultiplierforHorizontal = 0.8f;
  float _axesMultiplierforSemiMajor = 3.f;
  float _semiMinorAxis = 0.f;
  float _semiMajorAxis = 0.f;
  engine::Ref<engine::GameObject> _targetObject;

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
};
