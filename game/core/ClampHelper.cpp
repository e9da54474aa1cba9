/*
 * Limits one axis of a Transform's local rotation or position: the public wrappers pick the axis
 * index, and two shared helpers read the vector, clamp that component and write the vector back,
 * ignoring a null object.
 */
#include "game/core/ClampHelper.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

using namespace engine;

float ClampHelper::GetInspectorRotaValue(float angle) {
  // For example 350 gives -10 and 540 gives 180.
  float r = std::fmod(angle, 360.f);
  return r > 180.f ? r - 360.f : r;
}

void ClampHelper::ClampRota(Transform* obj, int axis, float min, float max) {
  if (!obj) return;
  Vector3 e = obj->localEulerAngles();
  // The signed angle lets a range cross zero: with [-30, 30] a stored 350 becomes -10 and passes,
  // where clamping 350 itself would give 30.
  e[axis] = Mathf::Clamp(GetInspectorRotaValue(e[axis]), min, max);
  obj->SetLocalEulerAngles(e);
}

void ClampHelper::ClampPos(Transform* obj, int axis, float min, float max) {
  if (!obj) return;
  Vector3 p = obj->localPosition();
  p[axis] = Mathf::Clamp(p[axis], min, max);
  obj->SetLocalPosition(p);
}

void ClampHelper::ClamperRotaX(Transform* obj, float min, float max) { ClampRota(obj, 0, min, max); }
void ClampHelper::ClamperRotaY(Transform* obj, float min, float max) { ClampRota(obj, 1, min, max); }
void ClampHelper::ClamperRotaZ(Transform* obj, float min, float max) { ClampRota(obj, 2, min, max); }
void ClampHelper::ClamperPosX(Transform* obj, float min, float max) { ClampPos(obj, 0, min, max); }
void ClampHelper::ClamperPosY(Transform* obj, float min, float max) { ClampPos(obj, 1, min, max); }
void ClampHelper::ClamperPosZ(Transform* obj, float min, float max) { ClampPos(obj, 2, min, max); }
