/*
 * Recomputes the lens's field of view and local position from the camera's current aspect on every
 * late update.
 */
#include "game/scene/GarageCameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

void GarageCameraFit::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = cam->aspect();
  if (aspect <= 0.f) return;
  constexpr float kDeg = 3.14159265f / 180.f;
  // At aspect 0.5 and a minimum of 50 degrees this gives about 86 degrees.
  const float vertical = 2.f * std::atan(std::tan(minHorizontalFov * 0.5f * kDeg) / aspect) / kDeg;
  cam->fieldOfView = std::clamp(std::max(baseFov, vertical), 10.f, 100.f);
  transform()->SetLocalPosition(aspect > 1.f ? landscapeOffset : Vector3{});
}
