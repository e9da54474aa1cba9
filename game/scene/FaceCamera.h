#pragma once
#include "engine/core/Component.h"

// Turns the object to the main camera's orientation every frame, so its local x-y plane lies in
// the screen plane: dials and signs hung on a moving car stay readable whatever the car does.
class FaceCamera : public engine::Component {
 public:
  void LateUpdate() override;
};
