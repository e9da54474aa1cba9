#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

// The runner mode's camera rig: virtual cameras with priorities (the highest is live). Camera 1 is
// the play camera and carries the shake; camera 2 is the finish camera.
class CameraController : public Singleton<CameraController> {
 public:
  static constexpr int kBasePriority = 10, kLivePriority = 11, kFinishPriority = 12;

  std::vector<engine::Ref<engine::VirtualCamera>> _cameras;
  std::vector<engine::Vector3> _cameraOffsets;  // one follow offset per camera
  int activeCamera = 0;                         // the camera ChangeCamera made live last

  void Awake() override;
  void OnDestroy() override;

  // Every camera's priority 10, camera i's 11.
  void ChangeCamera(int i);
  // Every camera follows and looks at `target` (none: they stop following).
  void SetTargetObject(engine::GameObject* target);
  // Camera 1's noise gains; `duration` seconds (scaled) later its amplitude goes back to 0.
  void ShakeCamera(float duration, float amplitude, float frequency);
  // Camera 2's priority 12.
  void CallFinishCamera();

  // The noise channel of camera 1 (null without one).
  engine::VirtualCamera::Noise* noise() const;

 private:
  engine::VirtualCamera* Cam(int i) const;
  uint64_t shakeEnd_ = 0;
};
