#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

// A perspective camera looking along its transform's forward (+z). Enabled cameras draw in order
// of depth (lower first); the first clears the screen with its background (a sky gradient when
// clearFlags is Sky), later ones only clear depth when clearFlags is DepthOnly.
class Camera : public Component {
 public:
  enum class ClearFlags { Sky, SolidColor, DepthOnly };
  ~Camera() override;

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  Color backgroundColor = Color::FromRGBA8(120, 190, 235);
  ClearFlags clearFlags = ClearFlags::Sky;
  float depth = 0.f;

  // The enabled camera tagged "MainCamera" (else the enabled camera with the lowest depth).
  static Camera* main();
  static std::vector<Camera*> AllInDrawOrder();

  float aspect() const;  // Screen width / height
  // World -> eye space of GL (right-handed, looking down -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // Screen pixels (origin bottom-left) and the distance in front of the camera in z.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
