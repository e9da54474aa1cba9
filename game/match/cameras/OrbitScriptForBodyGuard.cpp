/*
 * Moves its object along an ellipse around the object tagged Player, at a fixed height of 7.
 * OnEnable picks the target and the axis factors, Start turns them into axis lengths from the
 * starting position, and FixedUpdate walks _alpha down until the component disables itself.
 */
#include "game/match/cameras/OrbitScriptForBodyGuard.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/match/cameras/CustomCameraSettings.h"

using namespace engine;

void OrbitScriptForBodyGuard::OnEnable() {
  _targetObject = GameObject::FindWithTag("Player");
  if (CustomCameraSettings* s = CustomCameraSettings::Instance.get()) {
    _axesMultiplierforHorizontal = s->GetHorizontalAxes();
    _axesMultiplierforSemiMajor = s->GetSemiMajorAxes();
  }
}

void OrbitScriptForBodyGuard::Start() {
  const Vector3 own = transform()->position();
  if (_isHorizontal) {
    const float dz = _targetObject ? own.z - _targetObject->transform()->position().z : 0.f;
    _semiMinorAxis = _axesMultiplierforHorizontal * dz;
    _semiMajorAxis = _axesMultiplierforSemiMajor * dz;
  } else {
    _alpha = 315.f;
    _semiMinorAxis = own.z;
    _semiMajorAxis = _axesMultiplierforHorizontal != 0.f ? own.z / _axesMultiplierforHorizontal : own.z;
  }
}

void OrbitScriptForBodyGuard::FixedUpdate() {
  if (_alpha < _angleLimit) {
    SetEnabled(false);
    return;
  }
  if (!_targetObject) return;
  const Vector3 t = _targetObject->transform()->position();
  // The factor 0.005 makes radians of _alpha: 315 gives 1.575, about a quarter turn, so x starts
  // near 0 and y near _semiMinorAxis.
  const float x = _semiMajorAxis * std::cos(0.005f * _alpha);
  const float y = _semiMinorAxis * std::sin(0.005f * _alpha);
  transform()->SetPosition({t.x + y, 7.f, t.z + x});
  _alpha -= _alphaIncrement;
  transform()->LookAt(t);
}
