#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class VirtualCamera;

// On the real camera: every late update it advances every enabled virtual camera and puts its own
// object at the live one's pose, copying the lens to a Camera on the same object when there is
// one. When the live camera changes it blends over `defaultBlend` seconds (ease in-out; 0 = cut).
class CameraBrain : public Component {
 public:
  float defaultBlend = 0.f;
  bool ignoreTimeScale = false;

  VirtualCamera* liveCamera() const { return live_.get(); }
  bool isBlending() const { return blendTime_ < blendDuration_; }

  void LateUpdate() override;
  // The same work as a late update, for code that moves cameras outside the frame loop.
  void ManualUpdate(float dt);

 private:
  Ref<VirtualCamera> live_;
  Vector3 blendFromPos_;
  Quaternion blendFromRot_;
  float blendFromFov_ = 60.f;
  float blendTime_ = 0.f, blendDuration_ = 0.f;
};

}  // namespace engine
