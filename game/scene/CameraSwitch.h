#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// Draws with a camera only while the manager it belongs to is shown: the match camera on match
// levels, the boss camera on boss levels (both live in the one game scene).
class CameraSwitch : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> manager;
  void LateUpdate() override;
};
