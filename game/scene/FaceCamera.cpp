/*
 * Copies the main camera's rotation and, when pinned, its offset position; without a camera the
 * pose stays unchanged.
 */
#include "game/scene/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

void FaceCamera::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform* c = cam->transform();
  transform()->SetRotation(c->rotation());
  if (pinToCamera) transform()->SetPosition(c->position() + c->rotation() * cameraOffset);
}
