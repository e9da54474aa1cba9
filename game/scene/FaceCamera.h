#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// Turns the object to the main camera's orientation every frame, so its local x-y plane lies in
// the screen plane: dials and signs hung on a moving car stay readable whatever the car does.
// Pinned, it also sits at `cameraOffset` in the camera's frame (x right, y up, z ahead), in front
// of the scenery, so nothing on the road can hide it.
class FaceCamera : public engine::Component {
 public:
  bool pinToCamera = false;
  engine::Vector3 cameraOffset{0.f, 1.f, 6.f};
  void LateUpdate() override;
};
