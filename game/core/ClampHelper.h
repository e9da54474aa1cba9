#pragma once

namespace engine {
class Transform;
}

// Angle and position clamps on an object's local transform.
class ClampHelper {
 public:
  // The angle as shown in an inspector: the remainder by 360 (keeping the sign), minus 360 when
  // above 180. Engine angles in [0, 360) come out in (-180, 180].
  static float GetInspectorRotaValue(float angle);

  // Clamp one local rotation axis (as a signed angle) to [min, max]; the other two stay.
  static void ClamperRotaX(engine::Transform* obj, float min, float max);
  static void ClamperRotaY(engine::Transform* obj, float min, float max);
  static void ClamperRotaZ(engine::Transform* obj, float min, float max);

  // Clamp one coordinate of the local position to [min, max].
  static void ClamperPosX(engine::Transform* obj, float min, float max);
  static void ClamperPosY(engine::Transform* obj, float min, float max);
  static void ClamperPosZ(engine::Transform* obj, float min, float max);

 private:
  static void ClampRota(engine::Transform* obj, int axis, float min, float max);
  static void ClampPos(engine::Transform* obj, int axis, float min, float max);
};
