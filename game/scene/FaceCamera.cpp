#include "game/scene/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

void FaceCamera::LateUpdate() {
  if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}
