/*
 * Copies the manager's active state to the camera, writing only on a difference.
 */
#include "game/scene/CameraSwitch.h"

#include "engine/render/Camera.h"

using namespace engine;

void CameraSwitch::LateUpdate() {
  if (!cam || !manager) return;
  const bool on = manager->activeInHierarchy();
  if (cam->enabled() != on) cam->SetEnabled(on);
}
